#pragma once
// A set of object layers (see Layers), one bit per layer number; layers from 32 on are never in a mask.
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace engine {

struct LayerMask {
  uint32_t value = ~0u;

  static constexpr LayerMask All() { return {~0u}; }
  static constexpr LayerMask None() { return {0}; }
  /// The mask of the named layers (naming a layer for the first time gives it a number).
  static LayerMask GetMask(std::initializer_list<std::string_view> names);
  static LayerMask Of(int layer) { return {layer >= 0 && layer < 32 ? 1u << layer : 0u}; }

  bool Contains(int layer) const { return layer >= 0 && layer < 32 && ((value >> layer) & 1u) != 0; }
  friend bool operator==(const LayerMask&, const LayerMask&) = default;
};

}  // namespace engine
