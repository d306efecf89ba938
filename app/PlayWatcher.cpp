/*
 * Follows one play at a time by polling the runtime after each frame. Observe opens a record when
 * it finds a sequence, updates it while the sequence lives and hands it over once the sequence is
 * gone. Between those calls the log sink adds error lines to the same open record, so Observe has
 * to run once per frame, in order, for the frame numbers to be right.
 */
#include "app/PlayWatcher.h"

#include "engine/Analytics.h"
#include "engine/Log.h"
#include "engine/anim/StateMachine.h"
#include "game/data/StageDataCell.h"
#include "game/play/ControlSequence.h"
#include "game/play/MyScore.h"

namespace app {

// Both end frames count: a play from frame 100 to 159 has 60 frames.
std::string PlayRecord::Summary() const {
  std::string s = "stage " + (stage.empty() ? std::string("?") : stage) + ": score " + std::to_string(score) +
                  ", chain " + std::to_string(chain) + ", cleared quests " + std::to_string(clearedQuests) +
                  ", frames " + std::to_string(endFrame - startFrame + 1);
  if (!errors.empty()) s += ", errors " + std::to_string(errors.size()) + " (first: " + errors.front() + ")";
  return s;
}

// The sink captures this object's address, so the destructor must remove it. Errors logged while
// no play is open are ignored.
PlayWatcher::PlayWatcher(engine::Runtime& runtime) : runtime_(runtime) {
  sink_ = engine::Log::AddSink([this](engine::LogLevel level, const std::string& line) {
    if (level == engine::LogLevel::Error && current_)
      current_->errors.push_back("frame " + std::to_string(frame_ - current_->startFrame) + ": " + line);
  });
}

PlayWatcher::~PlayWatcher() { engine::Log::RemoveSink(sink_); }

std::optional<PlayRecord> PlayWatcher::Observe(long frame) {
  // Errors logged from here on belong to the next frame.
  frame_ = frame + 1;
  ControlSequence* play = play_.Get();
  if (!play && current_) {
    PlayRecord done = std::move(*current_);
    current_.reset();
    done.endFrame = frame;
    // The last matching event wins; without one that holds an int, the count stays 0.
    for (const auto& event : runtime_.Service<engine::Analytics>().Events())
      if (event.name == "Play Data")
        if (auto it = event.values.find("Clear Quest"); it != event.values.end())
          if (const int* n = std::get_if<int>(&it->second)) done.clearedQuests = *n;
    return done;
  }
  if (!play) {
    engine::SceneObject* obj = runtime_.Find("Sequence");
    play = obj ? obj->GetComponent<ControlSequence>() : nullptr;
    if (!play) return std::nullopt;
    play_ = play;
    current_.emplace();
    current_->startFrame = frame;
  }
  PlayRecord& rec = *current_;
  // The stage cell may not be set yet on the first frame, so this is tried until a name is found.
  if (rec.stage.empty() && play->stageCell) rec.stage = play->stageCell->scene;
  // Compares with the latest entry of the same kind, searching from the back, and adds one only
  // when the value differs. The first value seen is therefore recorded too.
  auto change = [&](const char* what, std::string value) {
    for (auto it = rec.trace.rbegin(); it != rec.trace.rend(); ++it)
      if (it->what == what) {
        if (it->value == value) return;
        break;
      }
    rec.trace.push_back({frame, what, std::move(value)});
  };
  if (auto* machine = play->GetComponent<engine::StateMachine>())
    change("state", std::string(machine->CurrentStateInfo().name));
  if (play->score) {
    rec.score = play->score->score;
    rec.chain = play->score->combo;
    change("score", std::to_string(rec.score));
    // A wrong drop shows at once in the chain, before any score differs.
    change("chain", std::to_string(rec.chain));
  }
  return std::nullopt;
}

}  // namespace app
