#pragma once
// A particle effect: duration, loop flag and start lifetime, and a simple emission of sprites simulated
// every frame on scaled time for the look (the renderer draws the stored particles).
//
// Played on start when playOnAwake is set. A cycle lasts `duration`: a burst at its beginning, then
// `rateOverTime` particles a second; a looping system starts the next cycle, a non-looping one stops
// emitting. A non-looping system is over `duration + startLifetime` after it was played, when its last
// particle has died; its stop action then runs (Destroy removes its object, so effects end by themselves).
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/EnumReflect.h"
#include "engine/Sprite.h"
#include "engine/core/Component.h"
#include "engine/world/Material.h"

namespace engine {

class ParticleSystem : public Component {
 public:
  ENGINE_NESTED_ENUM(StopAction, None, Disable, Destroy)
  ENGINE_NESTED_ENUM(SimulationSpace, Local, World)

  /// The seed the runtime's next effect takes (a replayed play starts its effects from the recorded one).
  static uint64_t NextSeed(Runtime& runtime);
  static void SetNextSeed(Runtime& runtime, uint64_t seed);

  struct Particle {
    glm::vec3 position{0};  // in the simulation space
    glm::vec3 velocity{0};
    float age = 0;
    float lifetime = 1;
    float size = 1;
    glm::vec4 color{1};
  };

  ParticleSystem();

  float duration = 1;
  bool loop = false;
  float startLifetime = 1;
  bool playOnAwake = true;
  float rateOverTime = 10;  // particles per second while emitting
  int burstCount = 0;       // particles at the beginning of each cycle
  float startSpeedMin = 1;  // world units per second, drawn uniformly
  float startSpeedMax = 1;
  float spreadAngle = 360;  // degrees of the emission fan around the object's up direction
  float startSize = 0.1f;   // world units
  glm::vec4 startColor{1, 1, 1, 1};
  glm::vec4 endColor{1, 1, 1, 0};  // colour at the end of a particle's life, blended from startColor
  float gravityModifier = 0;       // multiples of 9.81 units/s^2 downwards, in world space
  int maxParticles = 1000;
  SimulationSpace simulationSpace = SimulationSpace::Local;
  StopAction stopAction = StopAction::None;
  std::shared_ptr<Sprite> sprite;
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  std::shared_ptr<Material> material;

  void Play();
  /// Stops emitting; live particles play out unless `clear`.
  void Stop(bool clear = false);
  void Clear() { particles_.clear(); }
  bool IsPlaying() const { return playing_; }
  bool IsEmitting() const { return playing_ && (loop || elapsed_ < duration); }
  /// Playing, or particles still alive.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  /// Seconds since Play.
  float ElapsedTime() const { return elapsed_; }
  /// Seconds into the current cycle.
  float CycleTime() const;
  void SetRandomSeed(uint64_t seed) {
    random_.state = seed;
    seeded_ = true;
  }

  const std::vector<Particle>& Particles() const { return particles_; }
  /// A particle's position in world space, whatever the simulation space.
  glm::vec3 WorldPosition(const Particle& particle) const;

  /// Advances the effect by `dt` seconds (the per-frame hook does this on scaled time).
  void Simulate(float dt);

  void OnCreated() override;
  void Start() override;
  void Update() override;

 private:
  void Emit(int count);
  void Finish();

  /// The effect's own generator (SplitMix64): seeded when it is made, or by SetRandomSeed. Effects are
  /// made in bursts (three at each join) and draw two numbers a particle, so it is 8 bytes, seeded by a
  /// store, where the game's generator fills 2.5 KB to seed; consecutive seeds give unrelated numbers.
  struct Scatter {
    uint64_t state = 0x5eed;
    /// Uniform real in the closed interval [min, max].
    float Range(float min, float max);
  };

  std::vector<Particle> particles_;
  Scatter random_;
  float elapsed_ = 0;
  float emitCarry_ = 0;
  int cycle_ = -1;  // index of the cycle whose burst has been emitted
  bool playing_ = false;
  bool finished_ = false;
  bool seeded_ = false;
};

}  // namespace engine
