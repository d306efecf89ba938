#pragma once
// Decides whether the rewarded video for extra time is offered, and opens the offer when leaving.
#include "game/play/SequenceBase.h"

class SequenceRewardCheck : public SequenceBase {
 public:
  void OnStateEnter(engine::StateMachine& machine, const engine::StateInfo& state) override;
  void OnStateExit(engine::StateMachine& machine, const engine::StateInfo& state) override;
};
