#pragma once
// Starting state of a conveyor lane: it starts 100 units per second faster than its speed and slows to
// its speed within one second, along a quadratic curve.
#include "engine/anim/StateBehaviour.h"

class LaneMainReady : public engine::StateBehaviour {
 public:
  /// Extra-speed factor: 1 on entering the state, falling to 0.
  float speedMulti = 1;

  void OnStateEnter(engine::StateMachine& machine, const engine::StateInfo& state) override;
  void OnStateUpdate(engine::StateMachine& machine, const engine::StateInfo& state) override;
};
