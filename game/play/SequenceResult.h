#pragma once
// The result: saves the stage's records, checks the quest, rates the score and reports the play.
#include "game/play/SequenceBase.h"

class SequenceResult : public SequenceBase {
 public:
  void OnStateEnter(engine::StateMachine& machine, const engine::StateInfo& state) override;
};
