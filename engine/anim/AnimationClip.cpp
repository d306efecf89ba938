/*
 * Builds up a clip's curves and events and, in Sample, writes each curve's value at one time into
 * the scene object it is bound to.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace engine {

AnimationClip& AnimationClip::AddCurve(std::string path, AnimationCurve curve, Setter setter) {
  curves_.push_back({std::move(path), std::move(curve), std::move(setter)});
  return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string eventName) {
  // upper_bound puts an event after those with the same time, so simultaneous events keep the
  // order they were added in.
  auto at = std::upper_bound(events_.begin(), events_.end(), time,
                             [](float t, const Event& e) { return t < e.time; });
  events_.insert(at, Event{time, std::move(eventName)});
  return *this;
}

void AnimationClip::Sample(SceneObject& root, float time) const {
  for (const Binding& b : curves_) {
    if (!b.setter) continue;
    // Looked up by path on each call, so the clip holds no pointers into the scene.
    SceneObject* target = b.path.empty() ? &root : root.FindChild(b.path);
    if (target) b.setter(*target, b.curve.Evaluate(time));
  }
}

}  // namespace engine
