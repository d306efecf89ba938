#pragma once
// One finger on the screen in one frame.
#include <glm/glm.hpp>

#include "engine/EnumReflect.h"

namespace engine {

ENGINE_ENUM(TouchPhase, Began, Moved, Stationary, Ended, Canceled)

struct Touch {
  int fingerId = 0;  // small number, stable while the finger is down
  TouchPhase phase = TouchPhase::Began;
  glm::vec2 position{0};       // screen pixels, origin at the bottom left
  glm::vec2 deltaPosition{0};  // since the previous frame (0 when it began)
};

}  // namespace engine
