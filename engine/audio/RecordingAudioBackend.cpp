/*
 * Logs each call with its clip path and unscaled time, and can make one chosen play throw. The log
 * is bounded, so Count covers only the events still held.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Runtime.h"

namespace engine {

int RecordingAudioBackend::Count(AudioCall call, const std::string& clipPath) const {
  return static_cast<int>(std::count_if(events_.begin(), events_.end(), [&](const AudioEvent& e) {
    return e.call == call && e.clip == clipPath;
  }));
}

void RecordingAudioBackend::Apply(AudioCall call, const AudioVoice& voice) {
  const std::string path = voice.clip ? voice.clip->Path() : std::string();
  // The countdown is last in the condition, so only matching plays lower it: with playsLeft 2 the
  // first is logged and the second throws, unlogged.
  if (fault_ && call == AudioCall::Play && !fault_->clip.empty() && path.ends_with(fault_->clip) &&
      --fault_->playsLeft <= 0) {
    // Cleared before throwing so that it fires once.
    fault_.reset();
    throw std::runtime_error("the audio device failed to play " + path);
  }
  // Dropping half at a time, 2048 events, avoids shifting the whole log on every call once it is
  // full.
  if (events_.size() == kMaxEvents) events_.erase(events_.begin(), events_.begin() + kMaxEvents / 2);
  events_.push_back({call, voice.object, path, runtime_.time.unscaledTime});
}

}  // namespace engine
