#pragma once
// A float curve over time, made of keys; components hold curves as plain fields (easings, speed ramps)
// and clips use them to drive properties.
#include <initializer_list>
#include <vector>

#include "engine/EnumReflect.h"

namespace engine {

class AnimationCurve {
 public:
  /// How the segment that leaves a key runs to the next key.
  ///  - Linear: straight line.
  ///  - Smooth: cubic Hermite with the left key's outTangent and the right key's inTangent (slopes in value
  ///    per second); with both tangents 0 (the default) it is the smoothstep ease in and out.
  ///  - Constant: holds the key's value until the next key.
  ENGINE_NESTED_ENUM(Interpolation, Linear, Smooth, Constant)

  struct Key {
    float time = 0;
    float value = 0;
    Interpolation interpolation = Interpolation::Linear;
    float inTangent = 0;
    float outTangent = 0;
  };

  AnimationCurve() = default;
  AnimationCurve(std::initializer_list<Key> keys);

  /// The straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  /// Eases in and out from (t0, v0) to (t1, v1).
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

  /// Inserts a key, keeping the keys ordered by time; a key at the time of another goes after it,
  /// so two keys at one time make a jump.
  AnimationCurve& AddKey(Key key);
  AnimationCurve& AddKey(float time, float value, Interpolation interpolation = Interpolation::Linear);

  /// The value at `time`; before the first key the first value, after the last key the last value,
  /// 0 for a curve without keys.
  float Evaluate(float time) const;

  const std::vector<Key>& Keys() const { return keys_; }

 private:
  std::vector<Key> keys_;
};

}  // namespace engine
