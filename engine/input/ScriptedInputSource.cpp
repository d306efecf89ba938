/*
 * Keeps one list of events per coming frame; Gather applies the front list, removes it and closes
 * the frame, which brings the later lists one frame nearer.
 */
#include "engine/input/ScriptedInputSource.h"

namespace engine {

void ScriptedInputSource::Queue(int framesAhead, const InputEvent& event) {
  if (framesAhead < 0) framesAhead = 0;
  if (static_cast<int>(queue_.size()) <= framesAhead)
    queue_.resize(static_cast<std::size_t>(framesAhead) + 1);
  queue_[static_cast<std::size_t>(framesAhead)].push_back(event);
}

void ScriptedInputSource::Gather(InputFrame& frame) {
  if (!queue_.empty()) {
    for (const InputEvent& e : queue_.front()) accumulator_.Apply(e);
    queue_.pop_front();
  }
  accumulator_.EndFrame(frame);
}

}  // namespace engine
