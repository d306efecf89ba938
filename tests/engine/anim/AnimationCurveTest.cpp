/*
 * Evaluates animation curves at chosen times and compares the results with values worked out by
 * hand. One table covers the interpolation kinds, clamping before the first and after the last
 * key, key order and keys that share a time. A second test compares the shape of an eased curve
 * with a straight line.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/anim/AnimationCurve.h"

namespace {

using engine::AnimationCurve;
using Interp = AnimationCurve::Interpolation;

struct CurveCase {
  const char* what;
  AnimationCurve curve;
  float time;
  float expected;
};

// The Hermite curve from 0 to 1 with both slopes 0. At s = 0.25 it gives 0.0625 * 2.5 = 0.15625.
float Smoothstep(float s) { return s * s * (3 - 2 * s); }

TEST(AnimationCurve, EvaluatesEachInterpolationAndClampsOutsideItsKeys) {
  // Hermite on [0, 2] from 0 to 1 with slopes 1 out and 0 in, at s = 0.5: h10 * 2 * 1 + h01 * 1 = 0.25 + 0.5.
  AnimationCurve hermite{{0, 0, Interp::Smooth, 0, 1}, {2, 1, Interp::Linear, 0, 0}};
  // A segment takes the kind of its left key, and where two keys share a time the later one wins
  // at that time, so the jump gives 5 at time 1. In the scaled ease, time 3 lies a quarter of the
  // way from 2 to 6, so the result is 8 * 0.15625 = 1.25.
  const CurveCase cases[] = {
      {"no keys", AnimationCurve{}, 0.3f, 0},
      {"one key, before", AnimationCurve{{1, 5}}, -10, 5},
      {"one key, after", AnimationCurve{{1, 5}}, 10, 5},
      {"linear inside", AnimationCurve::Linear(0, 0, 2, 10), 0.5f, 2.5f},
      {"linear at a key", AnimationCurve::Linear(0, 0, 2, 10), 2, 10},
      {"before the first key", AnimationCurve::Linear(1, 3, 2, 10), 0, 3},
      {"after the last key", AnimationCurve::Linear(1, 3, 2, 10), 5, 10},
      {"NaN time gives the first key", AnimationCurve::Linear(1, 3, 2, 10), std::nanf(""), 3},
      {"ease at a quarter", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, Smoothstep(0.25f)},
      {"ease at the middle", AnimationCurve::EaseInOut(0, 2, 4, 6), 2, 4},
      {"ease over a scaled span", AnimationCurve::EaseInOut(2, 0, 6, 8), 3, 8 * Smoothstep(0.25f)},
      {"hermite with tangents", hermite, 1, 0.75f},
      {"constant holds the left key", AnimationCurve{{0, 1, Interp::Constant}, {1, 9}}, 0.99f, 1},
      {"constant reaches the next key", AnimationCurve{{0, 1, Interp::Constant}, {1, 9}}, 1, 9},
      {"segment follows the left key's kind", AnimationCurve{{0, 0}, {1, 1, Interp::Constant}, {2, 3}}, 0.5f,
       0.5f},
      {"keys added out of order are sorted", AnimationCurve{{2, 20}, {0, 0}, {1, 10}}, 1.5f, 15},
      {"two keys at one time jump", AnimationCurve{{0, 0}, {1, 1}, {1, 5}, {2, 5}}, 1, 5},
      {"just before a jump", AnimationCurve{{0, 0}, {1, 1}, {1, 5}, {2, 5}}, 0.5f, 0.5f},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.what;
}

TEST(AnimationCurve, SmoothDiffersFromLinearBetweenKeysButMeetsItAtThem) {
  auto linear = AnimationCurve::Linear(0, 0, 1, 1);
  auto smooth = AnimationCurve::EaseInOut(0, 0, 1, 1);
  // At 0.2 the eased value is 0.104, below the line, and at 0.8 it is 0.896, above it. They also
  // meet halfway, by symmetry, which is why 0.5 is checked along with the two keys.
  EXPECT_LT(smooth.Evaluate(0.2f), linear.Evaluate(0.2f));
  EXPECT_GT(smooth.Evaluate(0.8f), linear.Evaluate(0.8f));
  for (float t : {0.0f, 0.5f, 1.0f}) EXPECT_NEAR(smooth.Evaluate(t), linear.Evaluate(t), 1e-6f) << t;
}

}  // namespace
