/*
 * Destroys the object that carries the state machine as soon as the state is entered.
 */
#include "game/units/UnitStateComplete.h"

#include "engine/anim/StateMachine.h"
#include "engine/core/Runtime.h"

void UnitStateComplete::OnStateEnter(engine::StateMachine& machine, const engine::StateInfo&) {
  machine.Rt().Destroy(&machine.Object());
}
