/*
 * Reads both ends of the count once on entry, so points arriving during the state do not move its
 * target. Without a counter both ends are equal and the label keeps its number.
 */
#include "game/play/TextScoreStateEnd.h"

#include <algorithm>

#include "engine/anim/StateMachine.h"
#include "engine/core/SceneObject.h"
#include "game/play/TextScore.h"

void TextScoreStateEnd::OnStateEnter(engine::StateMachine& machine, const engine::StateInfo&) {
  TextScore* label = machine.GetComponent<TextScore>();
  if (!label) return;
  startScore = label->preScore();
  MyScore* counter = label->score.Get();
  endScore = counter ? counter->score : startScore;
}

void TextScoreStateEnd::OnStateUpdate(engine::StateMachine& machine, const engine::StateInfo& state) {
  TextScore* label = machine.GetComponent<TextScore>();
  if (!label) return;
  const double progress = std::clamp(static_cast<double>(state.normalizedTime), 0.0, 1.0);
  // The difference is taken in double, so it cannot overflow int; from 100 to 250 at progress 0.5
  // shows 175.
  label->SetScore(startScore + static_cast<int>(progress * (static_cast<double>(endScore) - startScore)));
}

void TextScoreStateEnd::OnStateExit(engine::StateMachine& machine, const engine::StateInfo&) {
  if (TextScore* label = machine.GetComponent<TextScore>()) label->SetScore(endScore);
}
