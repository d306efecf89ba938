#pragma once
// Records a play as it goes: each frame's unscaled time and the input the frame gathered (before any filter
// took some away), positions rounded to whole design units. The game sees the rounded input, so a replay
// gives it exactly what it saw.
#include <map>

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

  /// Starts a new recording whose first frame is the one running now (its input is already gathered), from
  /// the state in `header`: a play that starts in the middle of a frame.
  void Restart(Replay header);
  /// The recording so far.
  const Replay& Recorded() const { return replay_; }
  /// Frames recorded so far (the index the next frame gets).
  long Frames() const { return replay_.FrameCount(); }

 private:
  void Observe(InputFrame& frame);

  Runtime& runtime_;
  Replay replay_;
  InputFrame previous_;  // the last frame as kept, in design units
  std::map<int, glm::vec2> fingers_;
  bool paused_ = false;
  bool pauseChanged_ = false;  // in the last frame observed
  int observer_ = 0;
};

}  // namespace engine
