#pragma once
// A sound file under the asset folder, as far as timing goes: its rate, channels and length.
// The samples themselves are decoded by the backend that plays it, when it first plays.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class AudioClip {
 public:
  AudioClip(std::string path, int frequency, int channels, int64_t frames);

  /// Relative to the asset folder.
  const std::string& Path() const { return path_; }
  int Frequency() const { return frequency_; }
  int Channels() const { return channels_; }
  /// Sample frames (one sample per channel each).
  int64_t Frames() const { return frames_; }
  /// Seconds.
  float Length() const { return static_cast<float>(static_cast<double>(frames_) / frequency_); }

  /// Reads a WAV or Ogg Vorbis file (relative to the asset folder) and checks it is whole; none, and one
  /// error line naming the file, when it is missing or broken. Not cached: AudioService::Load caches.
  static std::shared_ptr<const AudioClip> Read(const std::string& relative);

 private:
  std::string path_;
  int frequency_;
  int channels_;
  int64_t frames_;
};

}  // namespace engine
