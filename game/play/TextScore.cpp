/*
 * Keeps the shown number beside its text, so that a count-up can start from it.
 */
#include "game/play/TextScore.h"

void TextScore::Start() {
  TextBase::Start();
  SetScore(preScore());
}

void TextScore::SetScore(int n) {
  _preScore = n;
  text(FormatN0(n) + "p");
}

void TextScore::AnimStart() {
  if (engine::StateMachine* machine = animator.Get()) machine->SetTrigger(kAddTrigger);
}
