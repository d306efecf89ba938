/*
 * Keeps keys sorted by time as they are added, and evaluates the curve by finding the two keys
 * around a time and blending between them as the left key asks.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>

namespace engine {

AnimationCurve::AnimationCurve(std::initializer_list<Key> keys) {
  for (const Key& k : keys) AddKey(k);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  return AnimationCurve{{t0, v0, Interpolation::Linear}, {t1, v1, Interpolation::Linear}};
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve{{t0, v0, Interpolation::Smooth}, {t1, v1, Interpolation::Smooth}};
}

AnimationCurve& AnimationCurve::AddKey(Key key) {
  auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                             [](float t, const Key& k) { return t < k.time; });
  keys_.insert(at, key);
  return *this;
}

AnimationCurve& AnimationCurve::AddKey(float time, float value, Interpolation interpolation) {
  return AddKey(Key{time, value, interpolation});
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  // Written so that a NaN time lands on the first key.
  if (!(time > keys_.front().time)) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // The checks above leave a time strictly between the first and last key, so the key found has a
  // left neighbour. As a.time <= time < b.time, the span is above 0 even where two keys share a
  // time.
  auto right =
      std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Key& k) { return t < k.time; });
  const Key& b = *right;
  const Key& a = *(right - 1);
  float span = b.time - a.time;
  float s = (time - a.time) / span;
  switch (a.interpolation) {
    case Interpolation::Constant:
      return a.value;
    case Interpolation::Smooth: {
      float s2 = s * s;
      float s3 = s2 * s;
      // Hermite weights; the tangents are slopes per second, so they are scaled by the span. With
      // zero tangents, from (0, 0) to (2, 10) at time 0.5: s is 0.25, h01 is 0.15625 and the
      // result is 1.5625, against 2.5 on a straight line.
      float h00 = 2 * s3 - 3 * s2 + 1;
      float h10 = s3 - 2 * s2 + s;
      float h01 = -2 * s3 + 3 * s2;
      float h11 = s3 - s2;
      return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
    }
    case Interpolation::Linear:
      break;
  }
  return a.value + (b.value - a.value) * s;
}

}  // namespace engine
