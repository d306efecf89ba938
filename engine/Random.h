#pragma once
// The one seedable random generator.
#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  using State = std::mt19937;
  explicit Random(uint64_t seed = 0) : engine_(static_cast<std::mt19937::result_type>(seed)) {}

  void Seed(uint64_t seed) { engine_.seed(static_cast<std::mt19937::result_type>(seed)); }
  /// Uniform integer in [min, maxExclusive); min when the range is empty.
  int Range(int min, int maxExclusive);
  /// Uniform real in the closed interval [min, max].
  float Range(float min, float max);
  /// Uniform real in [0, 1].
  float Value() { return Range(0.0f, 1.0f); }

  State GetState() const { return engine_; }
  void SetState(const State& state) { engine_ = state; }

 private:
  std::mt19937 engine_;
};

}  // namespace engine
