#include "game/presentation/CommonAnimDestroy.h"

#include "engine/Runtime.h"
#include "engine/StateMachine.h"

void CommonAnimDestroy::OnStateExit(engine::StateMachine& machine, const engine::StateInfo&) {
  machine.Rt().Destroy(&machine.Object());
}
