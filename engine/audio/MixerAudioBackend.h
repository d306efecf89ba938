#pragma once
// The real device through SDL_mixer: every clip is decoded whole on its first play and kept; each voice
// plays on a mixer channel of its own. Without a device it says so once and stays silent.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

class MixerAudioBackend : public AudioBackend {
 public:
  MixerAudioBackend();
  ~MixerAudioBackend() override;
  MixerAudioBackend(const MixerAudioBackend&) = delete;
  MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

  bool IsOpen() const { return open_; }
  /// Decodes a clip now rather than at its first play; false (after one error line naming the file) when
  /// the mixer cannot decode it, or when there is no device.
  bool Preload(const AudioClip& clip);

  void Apply(AudioCall call, const AudioVoice& voice) override;
  void SetVolume(const AudioVoice& voice) override;
  void Release(const AudioVoice& voice) override;

 private:
  Mix_Chunk* Chunk(const AudioClip& clip);
  /// The channel that still plays this voice, or -1.
  int OwnedChannel(uint64_t key) const;
  int FreeChannel();

  bool open_ = false;
  std::unordered_map<std::string, Mix_Chunk*> chunks_;  // by clip path; null: could not be decoded
  std::vector<uint64_t> owner_;                         // by channel: the voice that last played on it
  std::unordered_map<uint64_t, int> channelOf_;
};

}  // namespace engine
