#include "engine/Random.h"

namespace engine {

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  std::uniform_int_distribution<int> d(min, maxExclusive - 1);
  Counting engine{state_};
  return d(engine);
}

float Random::Range(float min, float max) {
  if (max <= min) return min;
  // Closed interval: the generator's whole range maps onto [0, 1] with both ends reachable.
  Counting engine{state_};
  double u = static_cast<double>(engine() - std::mt19937::min()) /
             static_cast<double>(std::mt19937::max() - std::mt19937::min());
  return static_cast<float>(min + (max - min) * u);
}

}  // namespace engine
