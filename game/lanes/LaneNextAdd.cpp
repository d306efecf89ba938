/*
 * Forwards entry to and exit from a state to the lane on the same object, through LaneBase, so the
 * lane's own class decides what each rate means.
 */
#include "game/lanes/LaneNextAdd.h"

#include "engine/anim/StateMachine.h"
#include "engine/core/SceneObject.h"
#include "game/lanes/LaneBase.h"

void LaneNextAdd::OnStateEnter(engine::StateMachine& machine, const engine::StateInfo& /*state*/) {
  if (auto* lane = machine.GetComponent<LaneBase>()) lane->AddMenuWithRate(addType);
}

void LaneNextAdd::OnStateExit(engine::StateMachine& machine, const engine::StateInfo& /*state*/) {
  if (auto* lane = machine.GetComponent<LaneBase>()) lane->AddMenuEnd();
}
