/*
 * Converts the frame time into a distance for LaneMain::Move, and does nothing on an object
 * without a LaneMain.
 */
#include "game/lanes/LaneMainMove.h"

#include "engine/anim/StateMachine.h"
#include "engine/core/Runtime.h"
#include "game/lanes/LaneMain.h"

void LaneMainMove::OnStateUpdate(engine::StateMachine& machine, const engine::StateInfo& /*state*/) {
  if (auto* lane = machine.GetComponent<LaneMain>()) lane->Move(machine.Rt().time.deltaTime * lane->speed);
}
