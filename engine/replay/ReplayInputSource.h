#pragma once
// Plays a replay's input back, one recorded frame per gathered frame, positions mapped from the screen it
// was recorded on to the runtime's.
#include <glm/glm.hpp>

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

  /// Maps the frame's positions from one screen size to another (nothing when they are the same).
  static void Rescale(InputFrame& frame, glm::ivec2 from, glm::ivec2 to);

 private:
  const Replay& replay_;
  Runtime& runtime_;
  std::size_t next_ = 0;
  long frame_ = 0;
  InputFrame previous_;
};

}  // namespace engine
