#pragma once
// The play's score label: shows the score it last counted to and counts up when points arrive.
#include "engine/anim/StateMachine.h"
#include "engine/core/Handle.h"
#include "game/play/MyScore.h"
#include "game/play/TextBase.h"

class TextScore : public TextBase {
 public:
  static constexpr const char* kAddTrigger = "Add";

  engine::Ref<MyScore> score;
  engine::Ref<engine::StateMachine> animator;

  /// The score the label shows.
  int preScore() const { return _preScore; }
  /// Shows `n` as "12,345p".
  void SetScore(int n);
  /// Starts the count-up to the counter's score.
  void AnimStart() override;

  void Start() override;

 private:
  int _preScore = 0;
};
