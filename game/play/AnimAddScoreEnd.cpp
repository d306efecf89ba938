/*
 * Adds the points when the state is left, so the score changes only after the arrival state.
 */
#include "game/play/AnimAddScoreEnd.h"

#include "engine/anim/StateMachine.h"
#include "engine/core/SceneObject.h"
#include "game/play/TextAddScore.h"

void AnimAddScoreEnd::OnStateExit(engine::StateMachine& machine, const engine::StateInfo&) {
  if (auto* popup = machine.GetComponent<TextAddScore>()) popup->AddScore();
}
