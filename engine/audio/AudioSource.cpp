/*
 * Forwards a component's playback calls to the runtime's AudioService, which holds all the playing
 * state. The component itself has just the settings, so without a service the queries answer false
 * or 0.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioService.h"
#include "engine/core/Runtime.h"

namespace engine {

void AudioSource::Play() {
  if (IsActiveAndEnabled() && clip) Rt().Service<AudioService>().Play(*this);
}

// The other calls only concern a source that has played, so they never make the service.
void AudioSource::Stop() {
  if (auto* audio = Rt().FindService<AudioService>()) audio->Stop(*this);
}

void AudioSource::Pause() {
  if (auto* audio = Rt().FindService<AudioService>()) audio->Pause(*this);
}

void AudioSource::UnPause() {
  if (auto* audio = Rt().FindService<AudioService>()) audio->UnPause(*this);
}

bool AudioSource::IsPlaying() const {
  auto* audio = Rt().FindService<AudioService>();
  return audio && audio->IsPlaying(*this);
}

bool AudioSource::IsPaused() const {
  auto* audio = Rt().FindService<AudioService>();
  return audio && audio->IsPaused(*this);
}

float AudioSource::PlaybackTime() const {
  auto* audio = Rt().FindService<AudioService>();
  return audio ? audio->PlaybackTime(*this) : 0.0f;
}

// Stopping resets the position, so enabling the source again does not resume the sound.
void AudioSource::OnDisabled() { Stop(); }

void AudioSource::OnDestroyed() {
  // Drops the voice at once instead of leaving it to the service's next Step.
  if (auto* audio = Rt().FindService<AudioService>()) audio->Release(*this);
}

}  // namespace engine
