/*
 * Drives LaneMain::Move with a speed boost that is restored on each entry to the state.
 */
#include "game/lanes/LaneMainReady.h"

#include <algorithm>

#include "engine/anim/StateMachine.h"
#include "engine/core/Runtime.h"
#include "game/lanes/LaneMain.h"

void LaneMainReady::OnStateEnter(engine::StateMachine& /*machine*/, const engine::StateInfo& /*state*/) {
  speedMulti = 1;
}

void LaneMainReady::OnStateUpdate(engine::StateMachine& machine, const engine::StateInfo& /*state*/) {
  const float dt = machine.Rt().time.deltaTime;
  speedMulti = std::max(0.0f, speedMulti - dt);
  // At speed 2, half a second in, speedMulti is 0.5 and the belt runs at 2 + 100 * 0.25 = 27.
  if (auto* lane = machine.GetComponent<LaneMain>())
    lane->Move(dt * (lane->speed + 100 * speedMulti * speedMulti));
}
