#include "game/play/AnimAddScoreEnd.h"

#include "engine/SceneObject.h"
#include "engine/StateMachine.h"
#include "game/play/TextAddScore.h"

void AnimAddScoreEnd::OnStateExit(engine::StateMachine& machine, const engine::StateInfo&) {
  if (auto* popup = machine.GetComponent<TextAddScore>()) popup->AddScore();
}
