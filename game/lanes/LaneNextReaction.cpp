/*
 * Polls two triggers on every state update and resets them by hand, so that one firing gives one
 * reaction.
 */
#include "game/lanes/LaneNextReaction.h"

#include "engine/anim/StateMachine.h"
#include "game/lanes/LaneNext.h"
#include "game/lanes/LanePicture.h"

void LaneNextReaction::OnStateUpdate(engine::StateMachine& machine, const engine::StateInfo& /*state*/) {
  auto* picture = machine.GetComponent<LanePicture>();
  // The trigger is consumed even when there is no picture to react.
  if (machine.IsTriggerSet(LaneNext::kBaseStart)) {
    machine.ResetTrigger(LaneNext::kBaseStart);
    if (picture) picture->Pop();
  }
  if (machine.IsTriggerSet(LaneNext::kStop)) {
    machine.ResetTrigger(LaneNext::kStop);
    if (picture) picture->Shake();
  }
}
