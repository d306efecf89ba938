#pragma once
// Removes its state machine's object when the state is left (messages and pop-ups that end themselves).
#include "engine/anim/StateBehaviour.h"

class CommonAnimDestroy : public engine::StateBehaviour {
 public:
  void OnStateExit(engine::StateMachine& machine, const engine::StateInfo& state) override;
};
