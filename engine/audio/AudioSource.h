#pragma once
// Plays one audio clip for its object, through the runtime's AudioService.
// Only a source that is enabled on an active object plays; disabling it, deactivating its object or
// destroying it stops its sound. `loop` and `clip` are read at Play; `volume` (0 to 1) also while playing.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
 public:
  std::shared_ptr<const AudioClip> clip;  // none: the source is silent
  bool loop = false;
  float volume = 1;

  /// Plays the clip from its beginning (also when it was playing or paused).
  void Play();
  void Stop();
  /// Holds the sound where it is, until UnPause; Play starts it over instead.
  void Pause();
  void UnPause();
  /// True while the clip sounds: not when paused, stopped or played to its end.
  bool IsPlaying() const;
  bool IsPaused() const;
  /// Seconds into the clip; 0 when stopped.
  float PlaybackTime() const;

  void OnDisabled() override;
  void OnDestroyed() override;
};

}  // namespace engine
