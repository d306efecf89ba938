#pragma once
// Input for tests and automatic play: events queued for coming frames, gathered like a device's.
#include <deque>
#include <vector>

#include "engine/input/InputAccumulator.h"
#include "engine/input/InputSource.h"

namespace engine {

class ScriptedInputSource : public InputSource {
 public:
  explicit ScriptedInputSource(bool touchSupported = true) { accumulator_.touchSupported = touchSupported; }

  void SetTouchSupported(bool on) { accumulator_.touchSupported = on; }
  bool TouchSupported() const { return accumulator_.touchSupported; }

  /// An event that arrives before the next frame.
  void Push(const InputEvent& event) { Queue(0, event); }
  /// An event that arrives before the frame `framesAhead` frames after the next one.
  void Queue(int framesAhead, const InputEvent& event);
  /// Frames with queued events still to come.
  int PendingFrames() const { return static_cast<int>(queue_.size()); }

  void Gather(InputFrame& frame) override;

 private:
  std::deque<std::vector<InputEvent>> queue_;
  InputAccumulator accumulator_;
};

}  // namespace engine
