#pragma once
// Plays input as a player would: presses, drags and releases at screen points or at world points
// (converted through the main camera when the event is made), one runtime frame per step, through the
// input service's scripted source and so through the same path as a device's input (the touch tables,
// the UI hit test and button clicks). With touch, pointers are fingers; without, the mouse (finger 0 is
// button 0).
#include <glm/glm.hpp>
#include <map>

#include "engine/input/KeyCode.h"

namespace engine {

class Runtime;
class ScriptedInputSource;

class InputDriver {
 public:
  /// Installs a scripted source on the runtime's input service (keeping one already there).
  explicit InputDriver(Runtime& runtime, bool touch = true);

  float frameTime = 1.0f / 60;  // unscaled seconds stepped per frame

  ScriptedInputSource& Source() { return *source_; }
  /// The screen point of a world point through the main camera (its x, y at the camera's z = 0 when none).
  glm::vec2 ToScreen(glm::vec3 world) const;

  /// Puts the pointer down, then steps one frame.
  void Press(glm::vec2 screen, int finger = 0);
  /// Moves the pointer in a straight line over `frames` frames (at least one), stepping each.
  void MoveTo(glm::vec2 screen, int frames = 1, int finger = 0);
  /// Lifts the pointer where it is, then steps one frame.
  void Release(int finger = 0);
  /// Cancels a touch (the system took it away), then steps one frame.
  void Cancel(int finger = 0);
  /// Steps frames with the pointers held still.
  void Hold(int frames = 1);
  /// Press, `holdFrames` still frames, release.
  void Tap(glm::vec2 screen, int holdFrames = 0, int finger = 0);
  /// Press at `from`, move to `to` over `frames` frames, release there.
  void Drag(glm::vec2 from, glm::vec2 to, int frames = 10, int finger = 0);

  void PressWorld(glm::vec3 world, int finger = 0) { Press(ToScreen(world), finger); }
  void MoveToWorld(glm::vec3 world, int frames = 1, int finger = 0) {
    MoveTo(ToScreen(world), frames, finger);
  }
  void TapWorld(glm::vec3 world, int holdFrames = 0, int finger = 0) {
    Tap(ToScreen(world), holdFrames, finger);
  }
  void DragWorld(glm::vec3 from, glm::vec3 to, int frames = 10, int finger = 0);

  /// Key down in one frame, up in the next.
  void PressKey(KeyCode key);
  /// Steps frames with nothing happening.
  void Wait(int frames = 1) { Hold(frames); }

  /// Where a pointer is (the last point given to it).
  glm::vec2 PointerPosition(int finger = 0) const;
  bool IsDown(int finger = 0) const;

 private:
  void Step();

  Runtime& runtime_;
  ScriptedInputSource* source_;
  bool touch_;
  std::map<int, glm::vec2> down_;
  std::map<int, glm::vec2> last_;
};

}  // namespace engine
