#pragma once
// One raw input event as a device reports it, before it is gathered into a frame.
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/EnumReflect.h"
#include "engine/input/KeyCode.h"

namespace engine {

struct InputEvent {
  ENGINE_NESTED_ENUM(Type, FingerDown, FingerMove, FingerUp, FingerCancel, MouseDown, MouseUp, MouseMove,
                     KeyDown, KeyUp)

  Type type = Type::MouseMove;
  int64_t id = 0;  // finger id, or mouse button (0 left, 1 right, 2 middle)
  KeyCode key = KeyCode::None;
  glm::vec2 position{0};  // screen pixels, origin at the bottom left

  static InputEvent FingerDown(int64_t finger, glm::vec2 p) {
    return {Type::FingerDown, finger, KeyCode::None, p};
  }
  static InputEvent FingerMove(int64_t finger, glm::vec2 p) {
    return {Type::FingerMove, finger, KeyCode::None, p};
  }
  static InputEvent FingerUp(int64_t finger, glm::vec2 p) {
    return {Type::FingerUp, finger, KeyCode::None, p};
  }
  static InputEvent FingerCancel(int64_t finger, glm::vec2 p) {
    return {Type::FingerCancel, finger, KeyCode::None, p};
  }
  static InputEvent MouseDown(int button, glm::vec2 p) { return {Type::MouseDown, button, KeyCode::None, p}; }
  static InputEvent MouseUp(int button, glm::vec2 p) { return {Type::MouseUp, button, KeyCode::None, p}; }
  static InputEvent MouseMove(glm::vec2 p) { return {Type::MouseMove, 0, KeyCode::None, p}; }
  static InputEvent KeyDown(KeyCode k) { return {Type::KeyDown, 0, k, {}}; }
  static InputEvent KeyUp(KeyCode k) { return {Type::KeyUp, 0, k, {}}; }
};

}  // namespace engine
