#pragma once
// The map button's detail state: leaving it opens the button's quest dialog.
#include "engine/anim/StateBehaviour.h"

class MapButtonDetail : public engine::StateBehaviour {
 public:
  void OnStateExit(engine::StateMachine& machine, const engine::StateInfo& state) override;
};
