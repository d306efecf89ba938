#include "game/play/SequenceReward.h"

#include "engine/anim/StateMachine.h"
#include "game/play/ControlSequence.h"

void SequenceReward::OnStateEnter(engine::StateMachine& machine, const engine::StateInfo& state) {
  SequenceBase::OnStateEnter(machine, state);
  machine.ResetTrigger(ControlSequence::kExit);
}

void SequenceReward::OnStateExit(engine::StateMachine& machine, const engine::StateInfo&) {
  if (ControlSequence* sequence = Sequence(machine)) sequence->HideMenu();
}
