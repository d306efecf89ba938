#pragma once
// Running state of a conveyor lane: it moves at its speed on the scaled frame time.
#include "engine/anim/StateBehaviour.h"

class LaneMainMove : public engine::StateBehaviour {
 public:
  void OnStateUpdate(engine::StateMachine& machine, const engine::StateInfo& state) override;
};
