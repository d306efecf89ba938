/*
 * Simulates a sprite effect step by step: Update passes the frame time to Simulate, which ages and
 * moves the live particles, removes the dead ones, then emits bursts and a steady stream while
 * playing. Play resets the clock that drives emission but keeps live particles. When a non-looping
 * effect has run out, Finish applies its stop action once per Play.
 */
#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"

namespace engine {
namespace {
// Effects draw from their own generators so that they never move the game's random sequence; each
// runtime numbers its effects' seeds, so that a run does not depend on what other runtimes do.
struct ParticleSeeds {
  explicit ParticleSeeds(Runtime&) {}
  uint64_t next = 0x5eed;
};
}  // namespace

ParticleSystem::ParticleSystem() = default;

float ParticleSystem::Scatter::Range(float min, float max) {
  if (max <= min) return min;
  uint64_t z = state += 0x9e3779b97f4a7c15;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
  z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
  z ^= z >> 31;
  // The top 24 bits, as many as a float holds, onto [0, 1] with both ends reachable.
  const double u = double(z >> 40) / double((uint64_t(1) << 24) - 1);
  return static_cast<float>(min + (max - min) * u);
}

// This is the counter as it stands; OnCreated steps it before taking it, so after 0x5eed the next
// effect is seeded with 0x5eee. Passing the value back through SetNextSeed makes the following
// effects repeat their seeds.
uint64_t ParticleSystem::NextSeed(Runtime& runtime) { return runtime.Service<ParticleSeeds>().next; }
void ParticleSystem::SetNextSeed(Runtime& runtime, uint64_t seed) {
  runtime.Service<ParticleSeeds>().next = seed;
}

void ParticleSystem::OnCreated() {
  if (!seeded_) random_.state = ++Rt().Service<ParticleSeeds>().next;
}

void ParticleSystem::Play() {
  playing_ = true;
  finished_ = false;
  elapsed_ = 0;
  emitCarry_ = 0;
  cycle_ = -1;
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  if (clear) particles_.clear();
}

float ParticleSystem::CycleTime() const {
  if (duration <= 0) return 0;
  return loop ? std::fmod(elapsed_, duration) : std::min(elapsed_, duration);
}

glm::vec3 ParticleSystem::WorldPosition(const Particle& p) const {
  return simulationSpace == SimulationSpace::World ? p.position : GetTransform().TransformPoint(p.position);
}

void ParticleSystem::Start() {
  if (playOnAwake) Play();
}

void ParticleSystem::Update() { Simulate(Rt().time.deltaTime); }

void ParticleSystem::Emit(int count) {
  const Transform& t = GetTransform();
  bool world = simulationSpace == SimulationSpace::World;
  // Particles beyond maxParticles are dropped, not held back for a later step.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    float half = glm::radians(spreadAngle) * 0.5f;
    float angle = random_.Range(-half, half);
    float speed =
        random_.Range(std::min(startSpeedMin, startSpeedMax), std::max(startSpeedMin, startSpeedMax));
    glm::vec3 velocity(-std::sin(angle) * speed, std::cos(angle) * speed, 0);
    Particle p;
    // World particles take the object's position and rotation once, here, and then ignore its
    // movement; local ones start at the origin and follow it through WorldPosition.
    p.position = world ? t.Position() : glm::vec3(0);
    p.velocity = world ? t.Rotation() * velocity : velocity;
    p.lifetime = std::max(startLifetime, 0.0f);
    p.size = startSize;
    p.color = startColor;
    particles_.push_back(p);
  }
}

void ParticleSystem::Simulate(float dt) {
  if (dt < 0) dt = 0;
  glm::vec3 g(0, -9.81f * gravityModifier, 0);
  // Local positions are rotated with the object later, so gravity is turned the opposite way first
  // to keep pulling down in the world.
  if (simulationSpace == SimulationSpace::Local) g = glm::inverse(GetTransform().Rotation()) * g;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += g * dt;
    p.position += p.velocity * dt;
    float life = p.lifetime > 0 ? std::min(p.age / p.lifetime, 1.0f) : 1.0f;
    p.color = glm::mix(startColor, endColor, life);
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!playing_) return;

  float before = elapsed_;
  elapsed_ += dt;
  if (duration > 0) {
    // Bursts of every cycle begun up to now, then the steady rate over the emitting part of this step.
    int lastCycle = loop ? static_cast<int>(std::floor(elapsed_ / duration)) : 0;
    if (!loop && before >= duration) lastCycle = cycle_;
    // One long step can begin several cycles: with duration 1, going from 0.9 to 2.3 while looping
    // moves cycle_ from 0 to 2 and emits two bursts.
    for (; cycle_ < lastCycle; ++cycle_)
      if (burstCount > 0) Emit(burstCount);
    float emitting = loop ? dt : std::max(0.0f, std::min(elapsed_, duration) - before);
    emitCarry_ += rateOverTime * emitting;
    // The fraction is carried over: at 10 a second and steps of 0.016 s each step adds 0.16, so
    // the seventh reaches 1.12, emits one and keeps 0.12.
    int count = static_cast<int>(emitCarry_);
    emitCarry_ -= float(count);
    if (count > 0) Emit(count);
  }
  if (!loop && elapsed_ >= duration + std::max(startLifetime, 0.0f)) Finish();
}

// Simulate calls this only while playing, so an effect halted by Stop does not run its stop
// action.
void ParticleSystem::Finish() {
  playing_ = false;
  if (finished_) return;
  finished_ = true;
  switch (stopAction) {
    case StopAction::None:
      break;
    case StopAction::Disable:
      Object().SetActive(false);
      break;
    case StopAction::Destroy:
      Rt().Destroy(&Object());
      break;
  }
}

}  // namespace engine
