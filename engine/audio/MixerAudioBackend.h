#pragma once
// The real device through SDL_mixer: every clip is decoded whole and kept, on a thread of the backend's own
// once the clip is loaded (a piece of music takes tens of milliseconds, which the frame that starts it
// would otherwise wait), else on its first play; each voice plays on a mixer channel of its own. Without a
// device it says so once and stays silent.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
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
  void Ahead(const AudioClip& clip) override;

 private:
  struct Decoded {
    Mix_Chunk* chunk = nullptr;
    std::string error;  // SDL's errors are the decoding thread's own
  };
  Mix_Chunk* Chunk(const AudioClip& clip);
  static Decoded Decode(const std::string& full);  // on either thread
  void DecodeAhead();
  void StopDecodingAhead();
  /// The channel that still plays this voice, or -1.
  int OwnedChannel(uint64_t key) const;
  int FreeChannel();

  bool open_ = false;
  std::unordered_map<std::string, Mix_Chunk*> chunks_;  // by clip path; null: could not be decoded
  std::vector<uint64_t> owner_;                         // by channel: the voice that last played on it
  std::unordered_map<uint64_t, int> channelOf_;

  // Clips on their way, by path: handed over to the first play (which waits for the one being decoded).
  std::mutex aheadMutex_;
  std::condition_variable aheadChanged_;
  std::deque<std::pair<std::string, std::string>> aheadQueue_;  // path, full path
  std::string aheadDecoding_;
  std::unordered_map<std::string, Decoded> aheadDone_;
  bool aheadStop_ = false;
  std::thread aheadThread_;
};

}  // namespace engine
