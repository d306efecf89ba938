#pragma once
// A clip: a length, float curves bound to properties of the animated object or its children, and named
// events. States of a state machine play clips (see StateMachine.h for when curves apply and events fire).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"

namespace engine {

class SceneObject;

class AnimationClip {
 public:
  /// Writes a curve's value into whatever property the binding animates.
  using Setter = std::function<void(SceneObject& target, float value)>;

  struct Binding {
    std::string path;  // child path below the animated object ('/' between names); "" for the object itself
    AnimationCurve curve;
    Setter setter;
  };

  struct Event {
    float time = 0;
    std::string name;
  };

  AnimationClip(std::string clipName, float clipLength, bool clipLoop = false)
      : name(std::move(clipName)), length(clipLength), loop(clipLoop) {}

  std::string name;
  float length;  // seconds
  bool loop;     // a state that plays the clip loops by default when this is set

  AnimationClip& AddCurve(std::string path, AnimationCurve curve, Setter setter);
  /// Events are kept in time order; only those within [0, length] ever fire.
  AnimationClip& AddEvent(float time, std::string eventName);

  const std::vector<Binding>& Curves() const { return curves_; }
  const std::vector<Event>& Events() const { return events_; }

  /// Applies every curve at `time` (seconds into the clip); a binding whose child is missing is skipped.
  void Sample(SceneObject& root, float time) const;

 private:
  std::vector<Binding> curves_;
  std::vector<Event> events_;
};

using AnimationClipRef = std::shared_ptr<const AnimationClip>;

}  // namespace engine
