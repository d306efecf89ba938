#pragma once
// Implemented by components that react to the named events of the clips their object's state machine plays.
#include <string>

namespace engine {

class AnimationEventReceiver {
 public:
  virtual ~AnimationEventReceiver() = default;
  /// Called on every receiver component of the state machine's object when an event's time is crossed.
  virtual void OnAnimationEvent(const std::string& name) = 0;
};

}  // namespace engine
