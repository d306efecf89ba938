#pragma once
// Turns a stream of raw events into frames. A finger reports Began in the frame it went down, then Moved
// (or Stationary when it stayed put) every frame, then Ended or Canceled in the frame it lifted; a
// finger that goes down and up between two frames reports Began, and its end in the next frame, so no
// press is lost. Mouse buttons and keys report down, held and up flags; a press and release between two
// frames gives down and up in the same frame, not held.
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/input/InputFrame.h"

namespace engine {

class InputAccumulator {
 public:
  bool touchSupported = false;

  void Apply(const InputEvent& event);
  /// The frame of everything applied since the last call.
  void EndFrame(InputFrame& out);
  /// Fingers currently down.
  int FingerCount() const { return static_cast<int>(fingers_.size()); }

 private:
  struct Finger {
    int id;
    glm::vec2 position;
    glm::vec2 reported;  // position in the last frame
    bool isNew = true;   // not reported yet
    bool ending = false;
    bool canceled = false;
  };
  Finger* FindFinger(int id);

  std::vector<Finger> fingers_;
  std::vector<InputEvent> nextFrame_;  // events that belong to the frame after this one
  std::array<bool, InputFrame::kMouseButtons> mouseDown_{}, mouseHeld_{}, mouseUp_{};
  glm::vec2 mousePosition_{0};
  std::bitset<InputFrame::kKeys> keysDown_, keysHeld_, keysUp_;
};

}  // namespace engine
