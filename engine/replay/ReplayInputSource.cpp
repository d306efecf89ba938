/*
 * Replays a sparse input list: a cursor waits on the next entry until the frame counter reaches
 * its number.
 */
#include "engine/replay/ReplayInputSource.h"

#include "engine/core/Runtime.h"

namespace engine {

ReplayInputSource::ReplayInputSource(const Replay& replay, Runtime& runtime)
    : replay_(replay), runtime_(runtime) {}

void ReplayInputSource::Gather(InputFrame& frame) {
  InputFrame recorded;
  if (next_ < replay_.inputs.size() && replay_.inputs[next_].first == frame_) {
    recorded = replay_.inputs[next_++].second;
  } else {
    // With no entry due, held state carries over while the remaining fields return to their
    // defaults.
    recorded.touchSupported = previous_.touchSupported;
    recorded.mousePosition = previous_.mousePosition;
  }
  ++frame_;
  previous_ = recorded;
  frame = std::move(recorded);
  Replay::FrameFromDesign(frame, {runtime_.screen.width, runtime_.screen.height});
}

}  // namespace engine
