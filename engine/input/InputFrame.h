#pragma once
// What input a frame saw: its touches, mouse buttons and keys.
#include <array>
#include <bitset>
#include <glm/glm.hpp>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

struct InputFrame {
  static constexpr int kMouseButtons = 3;
  static constexpr int kKeys = 64;

  bool touchSupported = false;
  std::vector<Touch> touches;                   // in the order the fingers went down
  std::array<bool, kMouseButtons> mouseDown{};  // pressed this frame
  std::array<bool, kMouseButtons> mouseHeld{};  // down at the end of the frame
  std::array<bool, kMouseButtons> mouseUp{};    // released this frame
  glm::vec2 mousePosition{0};                   // screen pixels, origin at the bottom left
  std::bitset<kKeys> keysDown, keysHeld, keysUp;
};

}  // namespace engine
