#include "game/lanes/LaneNextReaction.h"

#include "engine/anim/StateMachine.h"
#include "game/lanes/LanePicture.h"

void LaneNextReaction::OnStateUpdate(engine::StateMachine& machine, const engine::StateInfo& /*state*/) {
  auto* picture = machine.GetComponent<LanePicture>();
  if (machine.IsTriggerSet("BaseStart")) {
    machine.ResetTrigger("BaseStart");
    if (picture) picture->Pop();
  }
  if (machine.IsTriggerSet("Stop")) {
    machine.ResetTrigger("Stop");
    if (picture) picture->Shake();
  }
}
