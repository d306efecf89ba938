#include "engine/replay/ReplayRecorder.h"

#include "engine/input/Input.h"
#include "engine/replay/ReplayInputSource.h"

namespace engine {

ReplayRecorder::ReplayRecorder(Runtime& runtime, Replay header)
    : runtime_(runtime), replay_(std::move(header)) {
  replay_.screenWidth = runtime.screen.width;
  replay_.screenHeight = runtime.screen.height;
  replay_.frameTimes.clear();
  replay_.inputs.clear();
  replay_.pauses.clear();
  paused_ = runtime.app.IsPaused();
  observer_ = runtime.Service<Input>().AddObserver([this](const InputFrame& frame) { Observe(frame); });
}

ReplayRecorder::~ReplayRecorder() {
  if (Input* input = runtime_.FindService<Input>()) input->RemoveObserver(observer_);
}

void ReplayRecorder::Observe(const InputFrame& frame) {
  InputFrame kept = frame;
  // A window that was resized since the start: positions go back to the screen of the start.
  ReplayInputSource::Rescale(kept, {runtime_.screen.width, runtime_.screen.height},
                             {replay_.screenWidth, replay_.screenHeight});
  if (!Replay::IsQuiet(kept, previous_)) replay_.inputs.emplace_back(replay_.FrameCount(), kept);
  if (runtime_.app.IsPaused() != paused_) {
    paused_ = runtime_.app.IsPaused();
    replay_.pauses.emplace_back(replay_.FrameCount(), paused_);
  }
  replay_.frameTimes.push_back(runtime_.time.unscaledDeltaTime);
  previous_ = std::move(kept);
}

}  // namespace engine
