#pragma once
// The root of a stage scene. When the scene arrives it hides the scene, keeps itself across the switch to
// the play's main scene and registers with the stage table, where the play controller takes it.
#include "engine/core/Component.h"
#include "game/data/StageDataTypes.h"

class StageController : public engine::Component {
 public:
  StageDataTypes::StageType stageType = StageDataTypes::StageType::Tsukiji;

  void OnCreated() override;
};
