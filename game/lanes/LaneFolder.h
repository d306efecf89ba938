#pragma once
// The lane container of a play: builds the next lane, the append lane and two conveyor lanes from the
// stage row before its first frame, then passes the play's lane commands on to every lane.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"

class LaneNext;
class StageDataCell;

class LaneFolder : public engine::Component {
 public:
  /// Set by the play controller before the container's first frame.
  std::shared_ptr<StageDataCell> stageCell;
  engine::TemplateRef mainTemplate;
  engine::TemplateRef nextTemplate;
  engine::TemplateRef appendTemplate;
  engine::TemplateRef touchErrorObj;
  /// The next lane built by MakeLane.
  engine::Ref<LaneNext> laneNext;

  void Start() override { MakeLane(); }

  /// Builds the four lanes: next lane, append lane, conveyor lane 1, conveyor lane 2, in child order.
  void MakeLane();
  void StartPlayable();
  void SetAnimStop(bool flag);
  /// Empties every lane and deactivates it.
  void GameOver();
};
