/*
 * Keeps one voice per audio source and passes each change on to a backend that is made on first
 * need. Play, Stop, Pause and UnPause update the voice first and then hand it to the backend, so
 * the backend sees the new state. Step, run in the input phase, advances positions by unscaled
 * time, passes on volume changes, ends or wraps clips, and drops voices whose source is gone.
 * Nothing is read back from the backend, so timing is the same with a device and with a recorder.
 */
#include "engine/audio/AudioService.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

// A static inside a function is built on first use, so the default can be set even while other
// statics are being initialised.
AudioBackendKind& DefaultKind() {
  static AudioBackendKind kind = AudioBackendKind::Device;
  return kind;
}

// Index in the high half, generation in the low: index 3 and generation 2 give 0x300000002. A
// source with the same index but another generation therefore gets a voice of its own.
uint64_t KeyOf(const AudioSource& source) {
  SlotId slot = source.Slot();
  return static_cast<uint64_t>(slot.index) << 32 | slot.generation;
}

float ClampVolume(float volume) { return std::clamp(volume, 0.0f, 1.0f); }

}  // namespace

// The default is copied here, so changing it later leaves this service as it is.
AudioService::AudioService(Runtime& runtime) : runtime_(runtime), kind_(DefaultKind()) {
  runtime_.AddSystem(FramePhase::Input, *this);
}

AudioService::~AudioService() { runtime_.RemoveSystem(*this); }

void AudioService::SetDefaultBackend(AudioBackendKind kind) { DefaultKind() = kind; }
AudioBackendKind AudioService::DefaultBackend() { return DefaultKind(); }

// The old backend gets no Stop calls; destroying it ends its sounds, and the voices are reset to
// match. The new one is made by the next call to Backend().
void AudioService::UseBackend(AudioBackendKind kind) {
  if (kind == kind_) return;
  for (auto& [key, entry] : voices_) {
    entry.voice.playing = false;
    entry.voice.paused = false;
    entry.voice.position = 0;
  }
  backend_.reset();
  kind_ = kind;
}

AudioBackend& AudioService::Backend() {
  if (!backend_) {
    if (kind_ == AudioBackendKind::Recording)
      backend_ = std::make_unique<RecordingAudioBackend>(runtime_);
    else
      backend_ = std::make_unique<MixerAudioBackend>();
  }
  return *backend_;
}

RecordingAudioBackend* AudioService::Recorder() {
  // The cast relies on kind_ and backend_ agreeing, which holds because UseBackend drops the
  // backend whenever the kind changes.
  return kind_ == AudioBackendKind::Recording ? static_cast<RecordingAudioBackend*>(&Backend()) : nullptr;
}

std::shared_ptr<const AudioClip> AudioService::Load(const std::string& relative) {
  auto found = clips_.find(relative);
  if (found != clips_.end()) return found->second;
  auto clip = AudioClip::Read(relative);
  // Failures are not cached. A successful load also makes the backend, since Ahead goes through
  // Backend().
  if (clip) {
    clips_[relative] = clip;
    Backend().Ahead(*clip);
  }
  return clip;
}

AudioVoice* AudioService::Find(const AudioSource& source) {
  auto it = voices_.find(KeyOf(source));
  return it == voices_.end() ? nullptr : &it->second.voice;
}

const AudioVoice* AudioService::Find(const AudioSource& source) const {
  auto it = voices_.find(KeyOf(source));
  return it == voices_.end() ? nullptr : &it->second.voice;
}

void AudioService::Play(AudioSource& source) {
  if (!source.clip) return;
  uint64_t key = KeyOf(source);
  // A source that played before reuses its entry, and every field is set again, so nothing is left
  // from the previous play.
  Entry& entry = voices_[key];
  entry.source = &source;
  AudioVoice& v = entry.voice;
  v.key = key;
  v.object = source.Object().name;
  v.clip = source.clip;
  v.loop = source.loop;
  v.volume = ClampVolume(source.volume);
  v.playing = true;
  v.paused = false;
  v.position = 0;
  Backend().Apply(AudioCall::Play, v);
}

void AudioService::Stop(const AudioSource& source) {
  AudioVoice* v = Find(source);
  // A clip that already ran out is no longer playing, so stopping it sends no call.
  if (!v || !v->playing) return;
  v->playing = false;
  v->paused = false;
  v->position = 0;
  Backend().Apply(AudioCall::Stop, *v);
}

void AudioService::Pause(const AudioSource& source) {
  AudioVoice* v = Find(source);
  if (!v || !v->playing || v->paused) return;
  v->paused = true;
  Backend().Apply(AudioCall::Pause, *v);
}

void AudioService::UnPause(const AudioSource& source) {
  AudioVoice* v = Find(source);
  // Checking paused is enough, as a voice is paused only while it is playing: Pause requires it,
  // and Stop and Play clear the flag.
  if (!v || !v->paused) return;
  v->paused = false;
  Backend().Apply(AudioCall::UnPause, *v);
}

void AudioService::Release(const AudioSource& source) {
  auto it = voices_.find(KeyOf(source));
  if (it == voices_.end()) return;
  // Uses backend_ directly so that a release does not make a backend, and perhaps open a device,
  // that has nothing to release.
  if (backend_) backend_->Release(it->second.voice);
  voices_.erase(it);
}

bool AudioService::IsPlaying(const AudioSource& source) const {
  const AudioVoice* v = Find(source);
  return v && v->playing && !v->paused;
}

bool AudioService::IsPaused(const AudioSource& source) const {
  const AudioVoice* v = Find(source);
  return v && v->paused;
}

float AudioService::PlaybackTime(const AudioSource& source) const {
  const AudioVoice* v = Find(source);
  return v ? static_cast<float>(v->position) : 0.0f;
}

void AudioService::Step(Runtime& runtime) {
  double delta = runtime.time.unscaledDeltaTime;
  for (auto it = voices_.begin(); it != voices_.end();) {
    AudioSource* source = it->second.source.Get();
    AudioVoice& v = it->second.voice;
    if (!source) {
      if (backend_) backend_->Release(v);
      it = voices_.erase(it);
      continue;
    }
    // Advanced before the checks below, each of which may continue the loop; the erase above
    // already returns the next entry.
    ++it;
    if (!v.playing) continue;
    // Done before the pause check, so a volume changed during a pause is in place on resuming.
    if (float volume = ClampVolume(source->volume); volume != v.volume) {
      v.volume = volume;
      Backend().SetVolume(v);
    }
    if (v.paused) continue;
    v.position += delta;
    double length = v.clip->Length();
    if (v.position < length) continue;
    // With a length of 2 s, a position of 2.05 wraps to 0.05, and a frame longer than the clip
    // wraps just as well. A looping clip of length 0 ends instead, since fmod by 0 gives no
    // number.
    if (v.loop && length > 0) {
      v.position = std::fmod(v.position, length);
    } else {
      // The backend is not told, as it plays the same clip to its end by itself.
      v.playing = false;
      v.position = 0;
    }
  }
}

}  // namespace engine
