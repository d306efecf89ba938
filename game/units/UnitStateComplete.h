#pragma once
// The unit's last state: entering it removes the whole unit.
#include "engine/anim/StateBehaviour.h"

class UnitStateComplete : public engine::StateBehaviour {
 public:
  void OnStateEnter(engine::StateMachine& machine, const engine::StateInfo& state) override;
};
