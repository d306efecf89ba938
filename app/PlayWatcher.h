#pragma once
// Names a play's start and end from outside, between frames: the play starts when its sequence appears and
// ends when it is gone. On the way it keeps the play's trace (the frames its state, score and chain
// changed on), its chain, and the error lines logged while it ran.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Runtime.h"

class ControlSequence;

namespace app {

struct PlayRecord {
  struct Change {
    long frame = 0;
    std::string what;  // "state", "score" or "chain"
    std::string value;
    bool operator==(const Change&) const = default;
  };
  long startFrame = 0;
  long endFrame = 0;
  std::string stage;
  std::vector<Change> trace;
  int score = 0;
  int chain = 0;
  int clearedQuests = 0;
  std::vector<std::string> errors;  // with the frame of the play they were logged in

  std::string Summary() const;
};

class PlayWatcher {
 public:
  explicit PlayWatcher(engine::Runtime& runtime);
  ~PlayWatcher();
  PlayWatcher(const PlayWatcher&) = delete;
  PlayWatcher& operator=(const PlayWatcher&) = delete;

  /// After the frame `frame` (counted from 0): the play that ended with it, if one did.
  std::optional<PlayRecord> Observe(long frame);

 private:
  engine::Runtime& runtime_;
  engine::Ref<ControlSequence> play_;
  std::optional<PlayRecord> current_;
  long frame_ = 0;
  int sink_ = 0;
};

}  // namespace app
