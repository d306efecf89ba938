#include "game/presentation/CommonAnimDestroy.h"

#include "engine/anim/StateMachine.h"
#include "engine/core/Runtime.h"

void CommonAnimDestroy::OnStateExit(engine::StateMachine& machine, const engine::StateInfo&) {
  machine.Rt().Destroy(&machine.Object());
}
