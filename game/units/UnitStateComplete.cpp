#include "game/units/UnitStateComplete.h"

#include "engine/Runtime.h"
#include "engine/StateMachine.h"

void UnitStateComplete::OnStateEnter(engine::StateMachine& machine, const engine::StateInfo&) {
  machine.Rt().Destroy(&machine.Object());
}
