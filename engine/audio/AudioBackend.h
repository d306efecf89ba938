#pragma once
// Where the audio service sends its sounds: a real device, or a recorder for tests and headless runs.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/EnumReflect.h"
#include "engine/audio/AudioClip.h"

namespace engine {

ENGINE_ENUM(AudioBackendKind, Device, Recording)
ENGINE_ENUM(AudioCall, Play, Stop, Pause, UnPause)

/// What one audio source is playing, as the service keeps it.
struct AudioVoice {
  uint64_t key = 0;    // names the source (its handle's slot and generation)
  std::string object;  // the source's object name, when it last played
  std::shared_ptr<const AudioClip> clip;
  bool loop = false;
  float volume = 1;
  bool playing = false;  // started and neither stopped nor finished; also while paused
  bool paused = false;
  double position = 0;  // seconds into the clip
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  /// A call that changed the voice (which already shows its new state): Play starts the clip from the
  /// beginning, Stop ends it, Pause and UnPause hold and resume it.
  virtual void Apply(AudioCall call, const AudioVoice& voice) = 0;
  virtual void SetVolume(const AudioVoice& voice) = 0;
  /// The voice's source is gone; nothing of it may sound any more.
  virtual void Release(const AudioVoice& voice) = 0;
  /// The clip will be played: a backend that decodes may begin now, ahead of its first play.
  virtual void Ahead(const AudioClip&) {}
};

}  // namespace engine
