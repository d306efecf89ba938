#include "game/lanes/LaneNextAdd.h"

#include "engine/SceneObject.h"
#include "engine/StateMachine.h"
#include "game/lanes/LaneBase.h"

void LaneNextAdd::OnStateEnter(engine::StateMachine& machine, const engine::StateInfo& /*state*/) {
  if (auto* lane = machine.GetComponent<LaneBase>()) lane->AddMenuWithRate(addType);
}

void LaneNextAdd::OnStateExit(engine::StateMachine& machine, const engine::StateInfo& /*state*/) {
  if (auto* lane = machine.GetComponent<LaneBase>()) lane->AddMenuEnd();
}
