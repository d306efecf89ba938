/*
 * Steps a pulsing object through exact fractions of its period and compares its scale with values
 * worked out by hand. Make configures the component while its object is inactive and then wakes
 * it, and ScaleAfter advances the shared runtime and reads the scale. Damping, wrapping of the
 * timer and the speed factors are checked this way, while texture scrolling is checked through the
 * values written to the renderer's material.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "engine/SpriteRenderer.h"
#include "engine/core/Runtime.h"
#include "game/presentation/ScaleLoop.h"

namespace {

// Frames of 1/64 s, exact in binary, so that timers land on quarter periods exactly.
constexpr float kFrame = 1.0f / 64;

class ScaleLoopFixture : public ::testing::Test {
 protected:
  /// A pulse on an object resting at scale 2, configured before it wakes.
  ScaleLoop& Make(const std::function<void(ScaleLoop&)>& configure = nullptr) {
    // The object stays inactive until the scale and the settings are in place, so whatever the
    // component reads on waking is already final. Activating it first would let it start from
    // scale 1 and default settings.
    engine::SceneObject& object = rt.CreateObject("Pulse");
    object.SetActive(false);
    object.transform.SetLocalScale({2, 2, 2});
    auto& loop = object.AddComponent<ScaleLoop>();
    if (configure) configure(loop);
    object.SetActive(true);
    return loop;
  }
  glm::vec3 ScaleAfter(ScaleLoop& loop, float seconds) {
    // Rounds to whole frames, so 0.25 s is 16 steps. Time carries over between calls: a second
    // call continues from where the first stopped.
    for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) rt.Step(kFrame);
    return loop.GetTransform().LocalScale();
  }

  engine::Runtime rt;
};

TEST_F(ScaleLoopFixture, PulseWidensWhileItFlattensFromItsPhaseAndSpeed) {
  struct Case {
    const char* name;
    std::function<void(ScaleLoop&)> configure;
    float seconds;
    float x, y;  // of the resting scale 2
  };
  // By default x swings by +0.1 and y by -0.1 of the resting scale, so a quarter period gives 2 x
  // 1.1 = 2.2 and 2 x 0.9 = 1.8. Tapping covers 3 x 0.25 = 0.75 of a period in the same time and
  // so matches the three-quarter case.
  const Case cases[] = {
      {"quarter period", nullptr, 0.25f, 2.2f, 1.8f},
      {"three quarters", nullptr, 0.75f, 1.8f, 2.2f},
      {"one period: at rest", nullptr, 1.0f, 2.0f, 2.0f},
      {"start phase half a period", [](ScaleLoop& l) { l.startTimerOffset = 0.5f; }, 0.25f, 1.8f, 2.2f},
      {"tapping runs three times as fast", [](ScaleLoop& l) { l.tapping = true; }, 0.25f, 1.8f, 2.2f},
      {"period of 2 s", [](ScaleLoop& l) { l.maxTimer = 2; }, 0.5f, 2.2f, 1.8f},
      {"amplitudes",
       [](ScaleLoop& l) {
         // With both amplitudes positive the axes grow together: 2 x 1.5 = 3 and 2 x 1.25 = 2.5.
         l.offsetScaleX = 0.5f;
         l.offsetScaleY = 0.25f;
       },
       0.25f, 3.0f, 2.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScaleLoop& loop = Make(c.configure);
    glm::vec3 s = ScaleAfter(loop, c.seconds);
    EXPECT_NEAR(s.x, c.x, 1e-4f);
    EXPECT_NEAR(s.y, c.y, 1e-4f);
    EXPECT_EQ(s.z, 2);
  }
}

TEST_F(ScaleLoopFixture, DampedPulseComesToRestAfterDampingTimeAndStays) {
  ScaleLoop& loop = Make([](ScaleLoop& l) { l.dampingTime = 2; });
  // 1.25 s: a crest, at (1 - 1.25 / 2) of the full amplitude.
  EXPECT_NEAR(ScaleAfter(loop, 1.25f).x, 2 * (1 + 0.1f * 0.375f), 1e-4f);
  // Adds 0.75 s to the 1.25 s already run. The comparison is exact, so the damped pulse must land
  // on the resting scale itself and not merely near it.
  EXPECT_EQ(ScaleAfter(loop, 0.75f), glm::vec3(2)) << "at 2 s";
  for (int i = 0; i < 64; ++i) {
    rt.Step(kFrame);
    ASSERT_EQ(loop.GetTransform().LocalScale(), glm::vec3(2)) << "frame " << i;
  }
}

TEST_F(ScaleLoopFixture, PeriodThatIsNoWholeNumberWrapsWithoutAJump) {
  ScaleLoop& loop = Make([](ScaleLoop& l) { l.maxTimer = 1.5f; });
  float previous = 2, largestStep = 0;
  // 256 frames are 4 s, which takes the 1.5 s timer over its end twice, at 1.5 s and 3 s.
  for (int i = 0; i < 4 * 64; ++i) {
    rt.Step(kFrame);
    float x = loop.GetTransform().LocalScale().x;
    largestStep = std::max(largestStep, std::abs(x - previous));
    previous = x;
    // Frame 120 ends at 1.875 s, which is 1.5 + 0.375, and 0.375 is a quarter of 1.5. A timer
    // wrapped at a whole second instead would miss this crest.
    if (i + 1 == 120) {
      EXPECT_NEAR(x, 2.2f, 1e-4f) << "a quarter into the second period";
    }
  }
  // The steepest slope of the pulse moves it 2 x 0.1 x 2 pi / 1.5 x 1/64 = 0.013 per frame.
  EXPECT_LT(largestStep, 0.015f);
  EXPECT_GE(loop.timer, 0);
  EXPECT_LT(loop.timer, 1.5f);
}

TEST_F(ScaleLoopFixture, ScrollStaysThreeTexelsInsideTheSpritesRegionOnItsOwnMaterial) {
  auto texture = std::make_shared<engine::Texture>();
  texture->width = 64;
  texture->height = 16;
  // The region starts at texel 16 and is 32 wide in a 64-texel texture, so it spans U from 0.25 to
  // 0.75. The limits must be taken from this region and not from the whole texture.
  auto sprite = engine::Sprite::Create(texture, {0.5f, 0.5f}, 100, {16, 0, 32, 16});
  auto shared = std::make_shared<engine::Material>("Scroll");
  for (float speed : {0.2f, 0.0f}) {
    SCOPED_TRACE(speed);
    engine::SceneObject& belt = rt.CreateObject("Belt");
    auto& renderer = belt.AddComponent<engine::SpriteRenderer>();
    renderer.sprite = sprite;
    renderer.material = shared;
    belt.AddComponent<ScaleLoop>().scrollSpeedX = speed;
    rt.Step(kFrame);
    // Without scrolling the renderer keeps the shared material, so no copy is made for an object
    // that does not need one.
    if (speed == 0) {
      EXPECT_EQ(renderer.material, shared);
      continue;
    }
    ASSERT_NE(renderer.material, shared);
    EXPECT_FLOAT_EQ(renderer.material->GetFloat("_MinTexcoordU"), 0.25f + 3.0f / 64);
    EXPECT_FLOAT_EQ(renderer.material->GetFloat("_MaxTexcoordU"), 0.75f - 3.0f / 64);
    EXPECT_FLOAT_EQ(renderer.material->GetFloat("_ScrollSpeedU"), 0.2f);
  }
  // The scroll values belong on the moving belt's own copy. Written to the shared material, they
  // would reach other renderers that use it.
  EXPECT_TRUE(shared->Floats().empty());
}

}  // namespace
