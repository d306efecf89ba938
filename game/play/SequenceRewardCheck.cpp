/*
 * A branching state: entry works out whether a reward can be offered, stores the answer in the
 * machine's kCheckReward and triggers the exit at once. Exit reads the answer back and opens the
 * reward menu if it is true; SequenceReward hides that menu when it ends.
 */
#include "game/play/SequenceRewardCheck.h"

#include "engine/anim/StateMachine.h"
#include "game/ads/FolderReward.h"
#include "game/core/GlobalParam.h"
#include "game/data/StageData.h"
#include "game/play/ControlSequence.h"

void SequenceRewardCheck::OnStateEnter(engine::StateMachine& machine, const engine::StateInfo& state) {
  SequenceBase::OnStateEnter(machine, state);
  ControlSequence* sequence = Sequence(machine);
  StageData* stageData = GlobalParam::stageData(machine.Rt());
  // Never in the first play of the game's life: nothing has been saved yet.
  const bool offer = sequence && sequence->rewardFolder && sequence->rewardFolder->IsEnableUseReward() &&
                     stageData && stageData->GetTotalPlayCount() != 0;
  // Written on every entry, false included, so that a true from an earlier pass cannot open the
  // menu again.
  machine.SetBool(ControlSequence::kCheckReward, offer);
  machine.SetTrigger(ControlSequence::kExit);
}

void SequenceRewardCheck::OnStateExit(engine::StateMachine& machine, const engine::StateInfo&) {
  // The machine's parameter is the only record of the decision, so nothing may change it between
  // entry and exit.
  if (!machine.GetBool(ControlSequence::kCheckReward)) return;
  if (ControlSequence* sequence = Sequence(machine))
    sequence->ShowMenu(ControlSequence::MenuType::Reward, true);
}
