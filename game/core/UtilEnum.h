#pragma once
// Helpers over the game's reflected enumerations.
#include "engine/EnumReflect.h"
#include "engine/Random.h"

class UtilEnum {
 public:
  template <class T>
  static int GetMax() {
    return engine::Enum<T>::Count();
  }
  template <class T>
  static int GetRandomIndex(engine::Random& random) {
    return random.Range(0, GetMax<T>());
  }
  /// Assumes the members are numbered 0, 1, 2 ... without gaps, as all of the game's are.
  template <class T>
  static T GetRandom(engine::Random& random) {
    return static_cast<T>(GetRandomIndex<T>(random));
  }
};
