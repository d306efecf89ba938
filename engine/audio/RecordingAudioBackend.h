#pragma once
// A backend that plays nothing and writes down every call that reached it, for tests and headless runs.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class Runtime;

struct AudioEvent {
  AudioCall call;
  std::string object;  // the source's object name
  std::string clip;    // the clip's path
  double time;         // the runtime's unscaled time
};

class RecordingAudioBackend : public AudioBackend {
 public:
  /// The log keeps the latest events only, so that a long headless run stays small.
  static constexpr std::size_t kMaxEvents = 4096;

  explicit RecordingAudioBackend(Runtime& runtime) : runtime_(runtime) {}

  const std::vector<AudioEvent>& Events() const { return events_; }
  void ClearEvents() { events_.clear(); }
  /// How many logged events are `call` for the clip at `clipPath`.
  int Count(AudioCall call, const std::string& clipPath) const;

  /// A test's fault: a device that fails while a clip plays. The `playsLeft`-th play from now (1: the next)
  /// of a clip whose path ends with `clip` throws, once.
  struct Fault {
    std::string clip;
    int playsLeft = 0;
  };
  void SetFault(std::optional<Fault> fault) { fault_ = std::move(fault); }
  const std::optional<Fault>& PendingFault() const { return fault_; }

  void Apply(AudioCall call, const AudioVoice& voice) override;
  void SetVolume(const AudioVoice&) override {}
  void Release(const AudioVoice&) override {}

 private:
  Runtime& runtime_;
  std::vector<AudioEvent> events_;
  std::optional<Fault> fault_;
};

}  // namespace engine
