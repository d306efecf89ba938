#pragma once
// The score label's count-up state: from what the label shows to the counter's score over the state's
// playing time, ending on the exact score.
#include "engine/anim/StateBehaviour.h"

class TextScoreStateEnd : public engine::StateBehaviour {
 public:
  int startScore = 0;
  int endScore = 0;

  void OnStateEnter(engine::StateMachine& machine, const engine::StateInfo& state) override;
  void OnStateUpdate(engine::StateMachine& machine, const engine::StateInfo& state) override;
  void OnStateExit(engine::StateMachine& machine, const engine::StateInfo& state) override;
};
