#pragma once
// The runtime's audio: the clip cache, what every audio source is playing, and the backend that sounds it.
//
// The service keeps each source's voice (playing, paused, position) itself, on every backend alike: a
// voice's position advances with the unscaled frame time in the input phase, so a clip that is not
// looping stops being played once its length has gone by, whether or not the time scale is 0.
// The backend only mirrors the calls that change a voice.
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Runtime.h"

namespace engine {

class AudioSource;
class RecordingAudioBackend;

class AudioService : public FrameSystem {
 public:
  explicit AudioService(Runtime& runtime);
  ~AudioService() override;
  AudioService(const AudioService&) = delete;
  AudioService& operator=(const AudioService&) = delete;

  /// The backend for services made from now on; Device unless changed.
  static void SetDefaultBackend(AudioBackendKind kind);
  static AudioBackendKind DefaultBackend();

  /// Chooses where sounds go. The backend is made when the first sound plays, so choosing Recording
  /// before that (as a headless run does) never opens the device. Switching later stops every sound.
  void UseBackend(AudioBackendKind kind);
  AudioBackendKind BackendKind() const { return kind_; }
  /// The backend, made now if it was not yet.
  AudioBackend& Backend();
  /// The recording backend when it is the chosen one; null otherwise.
  RecordingAudioBackend* Recorder();

  /// The clip of a sound file under the asset folder, read once per path; none (after one error line
  /// naming the file) when it cannot be read. A failed path is tried again on the next call.
  std::shared_ptr<const AudioClip> Load(const std::string& relative);

  // The operations behind AudioSource.
  void Play(AudioSource& source);
  void Stop(const AudioSource& source);
  void Pause(const AudioSource& source);
  void UnPause(const AudioSource& source);
  void Release(const AudioSource& source);
  bool IsPlaying(const AudioSource& source) const;
  bool IsPaused(const AudioSource& source) const;
  float PlaybackTime(const AudioSource& source) const;

  void Step(Runtime& runtime) override;

 private:
  AudioVoice* Find(const AudioSource& source);
  const AudioVoice* Find(const AudioSource& source) const;

  Runtime& runtime_;
  AudioBackendKind kind_;
  std::unique_ptr<AudioBackend> backend_;
  std::unordered_map<std::string, std::shared_ptr<const AudioClip>> clips_;
  struct Entry {
    Ref<AudioSource> source;
    AudioVoice voice;
  };
  std::unordered_map<uint64_t, Entry> voices_;
};

}  // namespace engine
