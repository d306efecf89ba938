#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ParticleSystem.h"
#include "engine/core/Runtime.h"

namespace {

using engine::ParticleSystem;

constexpr float kFrame = 1.0f / 60;

ParticleSystem& MakeEffect(engine::Runtime& rt, engine::Ref<engine::SceneObject>& handle) {
  auto& obj = rt.CreateObject("Effect");
  handle = &obj;
  auto& ps = obj.AddComponent<ParticleSystem>();
  ps.duration = 0.5f;
  ps.startLifetime = 0.25f;
  ps.stopAction = ParticleSystem::StopAction::Destroy;
  return ps;
}

TEST(ParticleSystem, NonLoopingEffectDestroysItsObjectWhenDurationAndLifetimeAreOver) {
  engine::Runtime rt;
  engine::Ref<engine::SceneObject> effect;
  MakeEffect(rt, effect);
  // Played by its start hook in the first frame; over 0.75 s later, at frame 45.
  for (int i = 0; i < 44; ++i) rt.Step(kFrame);
  ASSERT_TRUE(effect);
  EXPECT_TRUE(effect->GetComponent<ParticleSystem>()->IsPlaying());
  rt.Step(kFrame);
  rt.Step(kFrame);
  EXPECT_FALSE(effect);
}

TEST(ParticleSystem, KeepsItsObjectWhileLoopingOrWithoutStopActionOrFrozen) {
  struct Case {
    const char* name;
    bool loop;
    ParticleSystem::StopAction action;
    float timeScale;
  } cases[] = {{"looping", true, ParticleSystem::StopAction::Destroy, 1},
               {"no stop action", false, ParticleSystem::StopAction::None, 1},
               {"time scale 0", false, ParticleSystem::StopAction::Destroy, 0}};
  for (const auto& c : cases) {
    engine::Runtime rt;
    rt.time.timeScale = c.timeScale;
    engine::Ref<engine::SceneObject> effect;
    auto& ps = MakeEffect(rt, effect);
    ps.loop = c.loop;
    ps.stopAction = c.action;
    for (int i = 0; i < 180; ++i) rt.Step(kFrame);
    ASSERT_TRUE(effect) << c.name;
    EXPECT_EQ(effect->GetComponent<ParticleSystem>()->IsPlaying(), c.loop || c.timeScale == 0) << c.name;
  }
}

TEST(ParticleSystem, EmitsBurstThenRateAndAgesParticles) {
  engine::Runtime rt;
  auto& ps = rt.CreateObject("Effect").AddComponent<ParticleSystem>();
  ps.playOnAwake = false;
  ps.duration = 1;
  ps.startLifetime = 10;
  ps.burstCount = 5;
  ps.rateOverTime = 10;
  ps.startSpeedMin = ps.startSpeedMax = 2;
  ps.spreadAngle = 0;  // straight up
  ps.startColor = {1, 1, 1, 1};
  ps.endColor = {1, 1, 1, 0};
  ps.Play();
  ps.Simulate(0.05f);
  EXPECT_EQ(ps.Particles().size(), 5u);  // the burst; the rate has not made a whole particle yet
  for (int i = 0; i < 19; ++i) ps.Simulate(0.05f);
  EXPECT_EQ(ps.Particles().size(), 15u);
  ps.Simulate(1);  // past the duration: no more emission
  EXPECT_EQ(ps.Particles().size(), 15u);
  const auto& first = ps.Particles().front();
  EXPECT_NEAR(first.position.y, 2 * 1.95f, 1e-3f);
  EXPECT_NEAR(first.color.w, 1 - 1.95f / 10, 1e-3f);
}

// Effects are made one after another (three at each join): each scatters its own way over the whole
// spread and speed range, and an effect given a seed scatters as it did before.
TEST(ParticleSystem, EffectsMadeInARowScatterUnlikeEachOtherAndASeedScattersAlike) {
  engine::Runtime rt;
  auto burst = [&](const uint64_t* seed) {
    auto& ps = rt.CreateObject("Effect").AddComponent<ParticleSystem>();
    if (seed) ps.SetRandomSeed(*seed);
    ps.playOnAwake = false;
    ps.burstCount = 4;
    ps.spreadAngle = 180;
    ps.startSpeedMin = 1;
    ps.startSpeedMax = 3;
    ps.Play();
    ps.Simulate(0);
    std::vector<glm::vec3> velocities;
    for (const auto& p : ps.Particles()) velocities.push_back(p.velocity);
    return velocities;
  };
  float lowest = 1e9f, highest = -1e9f, slowest = 1e9f, fastest = 0;
  for (int i = 0; i < 16; ++i) {
    const glm::vec3 first = burst(nullptr).at(0);
    const float angle = glm::degrees(std::atan2(-first.x, first.y)), speed = glm::length(first);
    EXPECT_GE(angle, -90.001f);
    EXPECT_LE(angle, 90.001f);
    EXPECT_GE(speed, 0.999f);
    EXPECT_LE(speed, 3.001f);
    lowest = std::min(lowest, angle), highest = std::max(highest, angle);
    slowest = std::min(slowest, speed), fastest = std::max(fastest, speed);
  }
  // Sixteen first particles of effects made in a row reach across most of the ranges.
  EXPECT_GT(highest - lowest, 120);
  EXPECT_GT(fastest - slowest, 1.3f);
  const uint64_t seed = 77;
  const auto once = burst(&seed), again = burst(&seed);
  EXPECT_EQ(once, again);
  EXPECT_NE(once[0], once[1]);
}

TEST(ParticleSystem, GravityAndSimulationSpace) {
  engine::Runtime rt;
  auto& obj = rt.CreateObject("Effect");
  auto& ps = obj.AddComponent<ParticleSystem>();
  ps.playOnAwake = false;
  ps.burstCount = 1;
  ps.rateOverTime = 0;
  ps.startSpeedMin = ps.startSpeedMax = 0;
  ps.gravityModifier = 1;
  ps.startLifetime = 5;
  ps.duration = 5;
  ps.Play();
  ps.Simulate(0.01f);  // emitted at the end of this step
  ps.Simulate(0.5f);
  ASSERT_EQ(ps.Particles().size(), 1u);
  EXPECT_NEAR(ps.Particles()[0].velocity.y, -9.81f * 0.5f, 1e-4f);
  obj.transform.SetPosition({3, 0, 0});  // local particles move with their object
  EXPECT_NEAR(ps.WorldPosition(ps.Particles()[0]).x, 3, 1e-4f);

  ps.simulationSpace = ParticleSystem::SimulationSpace::World;
  ps.Clear();
  ps.Play();
  ps.Simulate(0.1f);
  ASSERT_EQ(ps.Particles().size(), 1u);
  obj.transform.SetPosition({-3, 0, 0});  // world particles stay where they were emitted
  EXPECT_NEAR(ps.WorldPosition(ps.Particles()[0]).x, 3, 1e-4f);
}

}  // namespace
