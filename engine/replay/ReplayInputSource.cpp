#include "engine/replay/ReplayInputSource.h"

#include "engine/core/Runtime.h"

namespace engine {

ReplayInputSource::ReplayInputSource(const Replay& replay, Runtime& runtime)
    : replay_(replay), runtime_(runtime) {}

void ReplayInputSource::Rescale(InputFrame& frame, glm::ivec2 from, glm::ivec2 to) {
  if (from == to || from.x <= 0 || from.y <= 0) return;
  glm::vec2 k = glm::vec2(to) / glm::vec2(from);
  frame.mousePosition *= k;
  for (Touch& t : frame.touches) {
    t.position *= k;
    t.deltaPosition *= k;
  }
}

void ReplayInputSource::Gather(InputFrame& frame) {
  InputFrame recorded;
  if (next_ < replay_.inputs.size() && replay_.inputs[next_].first == frame_) {
    recorded = replay_.inputs[next_++].second;
  } else {
    recorded.touchSupported = previous_.touchSupported;
    recorded.mousePosition = previous_.mousePosition;
  }
  ++frame_;
  previous_ = recorded;
  frame = std::move(recorded);
  Rescale(frame, {replay_.screenWidth, replay_.screenHeight},
          {runtime_.screen.width, runtime_.screen.height});
}

}  // namespace engine
