/*
 * Pushes pointer and key events into the scripted source and steps the runtime, so an action has
 * been through a frame when its call returns. Tap and the drags are built from Press, MoveTo and
 * Release, which share two maps: last_ keeps a pointer's latest point even after it lifts, and
 * down_ holds the pressed ones.
 */
#include "engine/input/InputDriver.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"

namespace engine {

// The source belongs to Input and is just pointed to here, so it must stay installed while the
// driver is in use.
InputDriver::InputDriver(Runtime& runtime, bool touch)
    : runtime_(runtime), source_(&runtime.Service<Input>().UseScriptedSource()), touch_(touch) {
  source_->SetTouchSupported(touch);
}

glm::vec2 InputDriver::ToScreen(glm::vec3 world) const {
  if (Camera* camera = Camera::Main(runtime_)) return glm::vec2(camera->WorldToScreenPoint(world));
  return glm::vec2(world);
}

void InputDriver::Step() { runtime_.Step(frameTime); }

void InputDriver::Press(glm::vec2 screen, int finger) {
  if (touch_) {
    source_->Push(InputEvent::FingerDown(finger, screen));
  } else {
    source_->Push(InputEvent::MouseMove(screen));
    source_->Push(InputEvent::MouseDown(finger, screen));
  }
  down_[finger] = screen;
  last_[finger] = screen;
  Step();
}

void InputDriver::MoveTo(glm::vec2 screen, int frames, int finger) {
  frames = std::max(frames, 1);
  glm::vec2 from = PointerPosition(finger);
  for (int i = 1; i <= frames; ++i) {
    // Steps are measured from the fixed start: going from 0 to 100 in 4 frames gives 25, 50, 75
    // and 100.
    glm::vec2 p = from + (screen - from) * (float(i) / float(frames));
    // A finger that is not down sends no event, though its remembered point still moves and the
    // frames still run.
    if (touch_ && IsDown(finger))
      source_->Push(InputEvent::FingerMove(finger, p));
    else if (!touch_)
      source_->Push(InputEvent::MouseMove(p));
    last_[finger] = p;
    if (IsDown(finger)) down_[finger] = p;
    Step();
  }
}

void InputDriver::Release(int finger) {
  glm::vec2 p = PointerPosition(finger);
  if (touch_)
    source_->Push(InputEvent::FingerUp(finger, p));
  else
    source_->Push(InputEvent::MouseUp(finger, p));
  down_.erase(finger);
  Step();
}

// A mouse has no cancel event, so without touch this is the same as Release.
void InputDriver::Cancel(int finger) {
  glm::vec2 p = PointerPosition(finger);
  if (touch_)
    source_->Push(InputEvent::FingerCancel(finger, p));
  else
    source_->Push(InputEvent::MouseUp(finger, p));
  down_.erase(finger);
  Step();
}

void InputDriver::Hold(int frames) {
  for (int i = 0; i < frames; ++i) Step();
}

void InputDriver::Tap(glm::vec2 screen, int holdFrames, int finger) {
  Press(screen, finger);
  Hold(holdFrames);
  Release(finger);
}

void InputDriver::Drag(glm::vec2 from, glm::vec2 to, int frames, int finger) {
  Press(from, finger);
  MoveTo(to, frames, finger);
  Release(finger);
}

void InputDriver::DragWorld(glm::vec3 from, glm::vec3 to, int frames, int finger) {
  Press(ToScreen(from), finger);
  // Converted after Press has stepped a frame, so a camera that moved in it is taken into account.
  MoveTo(ToScreen(to), frames, finger);
  Release(finger);
}

void InputDriver::PressKey(KeyCode key) {
  source_->Push(InputEvent::KeyDown(key));
  // Without this frame in between, the key would report down and up together and never held.
  Step();
  source_->Push(InputEvent::KeyUp(key));
  Step();
}

glm::vec2 InputDriver::PointerPosition(int finger) const {
  auto it = last_.find(finger);
  return it == last_.end() ? glm::vec2(0) : it->second;
}

bool InputDriver::IsDown(int finger) const { return down_.count(finger) > 0; }

}  // namespace engine
