#pragma once
// The play's score and its chain of joins since the last wrong drop.
#include <algorithm>

#include "engine/Saturating.h"
#include "engine/core/Component.h"

class MyScore : public engine::Component {
 public:
  int score = 0;
  int combo = 0;

  void Reset() { score = 0; }
  /// The chain multiplies a join's points, at most ten times.
  int MultiCombo(int n) const { return engine::SaturatingMul(n, std::min(combo, 10)); }
};
