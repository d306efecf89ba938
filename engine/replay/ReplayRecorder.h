#pragma once
// Records a run as it goes: each frame's unscaled time and the input the frame gathered (before any filter
// took some away), positions on the screen the recording started with.
#include "engine/replay/Replay.h"

namespace engine {

class Runtime;

class ReplayRecorder {
 public:
  /// Starts recording with the runtime's next frame; `header` holds what the run started from.
  ReplayRecorder(Runtime& runtime, Replay header);
  ~ReplayRecorder();
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  /// The run so far.
  const Replay& Recorded() const { return replay_; }
  /// Frames recorded so far (the index the next frame gets).
  long Frames() const { return replay_.FrameCount(); }

 private:
  void Observe(const InputFrame& frame);

  Runtime& runtime_;
  Replay replay_;
  InputFrame previous_;
  bool paused_ = false;
  int observer_ = 0;
};

}  // namespace engine
