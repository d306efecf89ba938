#pragma once
// On the score pop-up's arrival state: leaving it hands the pop-up's points to the play's score.
#include "engine/anim/StateBehaviour.h"

class AnimAddScoreEnd : public engine::StateBehaviour {
 public:
  void OnStateExit(engine::StateMachine& machine, const engine::StateInfo& state) override;
};
