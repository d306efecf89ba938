/*
 * Builds a replay from an observer on the input service, so each gathered frame passes through
 * Observe before the game reads it. Observe rounds the frame, rewrites it in place, and stores
 * input only when it differs from the previous frame. Restart reuses that remembered frame to seed
 * a new recording.
 */
#include "engine/replay/ReplayRecorder.h"

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace engine {

ReplayRecorder::ReplayRecorder(Runtime& runtime, Replay header)
    : runtime_(runtime), replay_(std::move(header)) {
  replay_.screenWidth = runtime.screen.width;
  replay_.screenHeight = runtime.screen.height;
  replay_.frameTimes.clear();
  replay_.inputs.clear();
  replay_.pauses.clear();
  paused_ = runtime.app.IsPaused();
  observer_ = runtime.Service<Input>().AddObserver([this](InputFrame& frame) { Observe(frame); });
}

ReplayRecorder::~ReplayRecorder() {
  // The service is looked up again because it may already be gone at teardown.
  if (Input* input = runtime_.FindService<Input>()) input->RemoveObserver(observer_);
}

void ReplayRecorder::Restart(Replay header) {
  const bool hadFrame = !replay_.frameTimes.empty();
  const float dt = hadFrame ? replay_.frameTimes.back() : runtime_.time.unscaledDeltaTime;
  const long last = replay_.FrameCount() - 1;
  // The last input entry belongs to the running frame only if its index matches.
  const bool hadInput = hadFrame && !replay_.inputs.empty() && replay_.inputs.back().first == last;
  replay_ = std::move(header);
  replay_.screenWidth = runtime_.screen.width;
  replay_.screenHeight = runtime_.screen.height;
  replay_.frameTimes = {dt};
  replay_.inputs.clear();
  replay_.pauses.clear();
  replay_.start.paused = paused_ && !pauseChanged_;
  if (pauseChanged_) replay_.pauses.emplace_back(0, paused_);
  // Finger positions are rebuilt from the running frame, so the next movement is measured from
  // there.
  fingers_.clear();
  for (const Touch& t : previous_.touches) fingers_[t.fingerId] = t.position;
  // Playback starts from a blank frame, so anything that differs from blank must be stored at
  // index 0.
  if (hadInput || !Replay::IsQuiet(previous_, InputFrame{})) replay_.inputs.emplace_back(0, previous_);
}

void ReplayRecorder::Observe(InputFrame& frame) {
  const glm::ivec2 screen{runtime_.screen.width, runtime_.screen.height};
  InputFrame kept = frame;
  Replay::FrameToDesign(kept, screen);
  // Movement from the rounded positions, as a replay works it out.
  for (Touch& t : kept.touches) {
    auto it = fingers_.find(t.fingerId);
    t.deltaPosition =
        t.phase == TouchPhase::Began || it == fingers_.end() ? glm::vec2(0) : t.position - it->second;
    fingers_[t.fingerId] = t.position;
  }
  frame = kept;
  Replay::FrameFromDesign(frame, screen);
  if (!Replay::IsQuiet(kept, previous_)) replay_.inputs.emplace_back(replay_.FrameCount(), kept);
  pauseChanged_ = runtime_.app.IsPaused() != paused_;
  if (pauseChanged_) {
    paused_ = runtime_.app.IsPaused();
    replay_.pauses.emplace_back(replay_.FrameCount(), paused_);
  }
  // Pushed last, so the frame count used above is still this frame's own index.
  replay_.frameTimes.push_back(runtime_.time.unscaledDeltaTime);
  previous_ = std::move(kept);
}

}  // namespace engine
