#pragma once
// The one seedable random generator. It counts what it has drawn since its seed, so that a point in its
// sequence can be kept in a few bytes and reached again (a replay starts from one).
#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  struct State {
    std::mt19937 engine;
    uint64_t seed = 0;
    uint64_t draws = 0;
  };
  /// A point in the sequence: the seed and the draws made from it since.
  struct Position {
    uint64_t seed = 0;
    uint64_t draws = 0;
    bool operator==(const Position&) const = default;
  };
  // Seeded once: a default engine seeded again would fill its 2.5 KB of state twice.
  explicit Random(uint64_t seed = 0)
      : state_{std::mt19937(static_cast<std::mt19937::result_type>(seed)), seed, 0} {}

  void Seed(uint64_t seed) {
    state_.engine.seed(static_cast<std::mt19937::result_type>(seed));
    state_.seed = seed;
    state_.draws = 0;
  }
  /// Uniform integer in [min, maxExclusive); min when the range is empty.
  int Range(int min, int maxExclusive);
  /// Uniform real in the closed interval [min, max].
  float Range(float min, float max);
  /// Uniform real in [0, 1].
  float Value() { return Range(0.0f, 1.0f); }

  State GetState() const { return state_; }
  void SetState(const State& state) { state_ = state; }
  Position GetPosition() const { return {state_.seed, state_.draws}; }
  void SetPosition(const Position& position) {
    Seed(position.seed);
    state_.engine.discard(position.draws);
    state_.draws = position.draws;
  }

 private:
  // The engine as the distributions see it, counting each number it gives.
  struct Counting {
    using result_type = std::mt19937::result_type;
    State& state;
    static constexpr result_type min() { return std::mt19937::min(); }
    static constexpr result_type max() { return std::mt19937::max(); }
    result_type operator()() {
      ++state.draws;
      return state.engine();
    }
  };
  State state_;
};

}  // namespace engine
