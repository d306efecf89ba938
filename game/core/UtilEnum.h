#pragma once
// Helpers over the game's reflected enumerations.
#include "engine/EnumReflect.h"
#include "engine/core/Runtime.h"

class UtilEnum {
 public:
  template <class T>
  static int GetMax() {
    return engine::Enum<T>::Count();
  }
  template <class T>
  static int GetRandomIndex() {
    return engine::Runtime::Current().random.Range(0, GetMax<T>());
  }
  /// Assumes the members are numbered 0, 1, 2 ... without gaps, as all of the game's are.
  template <class T>
  static T GetRandom() {
    return static_cast<T>(GetRandomIndex<T>());
  }
};
