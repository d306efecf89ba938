#include "game/play/SequenceReward.h"

#include "engine/anim/StateMachine.h"
#include "engine/core/SceneObject.h"
#include "game/ads/FolderReward.h"
#include "game/play/ControlSequence.h"

void SequenceReward::OnStateEnter(engine::StateMachine& machine, const engine::StateInfo& state) {
  SequenceBase::OnStateEnter(machine, state);
  machine.ResetTrigger(ControlSequence::kExit);
}

void SequenceReward::OnStateExit(engine::StateMachine& machine, const engine::StateInfo&) {
  ControlSequence* sequence = Sequence(machine);
  if (!sequence) return;
  sequence->HideMenu();
  // Declined while the video was still being asked for: the request goes, and its indicator with it.
  if (sequence->rewardFolder) sequence->rewardFolder->Cancel();
  if (sequence->loadingObj) sequence->loadingObj->SetActive(false);
}
