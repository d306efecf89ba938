#pragma once
// Base of the animated pieces that the animation test bench can put into a random state.
#include "engine/core/Component.h"

class AnimationTestManager;

class AnimationBase : public engine::Component {
 public:
  /// The test bench's hook; nothing in the base.
  virtual void RandomTest(AnimationTestManager* atManager);
};
