#pragma once
// Plays a replay's input back, one recorded frame per gathered frame, positions mapped from design units
// onto the runtime's screen.
#include "engine/input/InputSource.h"
#include "engine/replay/Replay.h"

namespace engine {

class Runtime;

class ReplayInputSource : public InputSource {
 public:
  ReplayInputSource(const Replay& replay, Runtime& runtime);

  void Gather(InputFrame& frame) override;
  /// Frames gathered so far.
  long Frame() const { return frame_; }

 private:
  const Replay& replay_;
  Runtime& runtime_;
  std::size_t next_ = 0;
  long frame_ = 0;
  InputFrame previous_;
};

}  // namespace engine
