#pragma once
// Runs the game: sets up the runtime from the options, loads the first scenes and steps frames, in a window
// (real frame time, capped, at the target frame rate) or headless (fixed steps, drawing offscreen when a
// screenshot is asked for).
#include <functional>
#include <memory>
#include <optional>

#include "app/FrameTimes.h"
#include "app/Options.h"
#include "app/PlayWatcher.h"
#include "engine/core/Runtime.h"
#include "engine/replay/Replay.h"

namespace engine {
class ReplayRecorder;
class ReplayInputSource;
}  // namespace engine

namespace engine {
class FrameClock;
class Window;
}  // namespace engine

namespace app {

class AutoPlayer;

class Game {
 public:
  explicit Game(Options options);
  ~Game();

  /// Runs until the frame limit, a quit request or the window's closing; returns the exit code.
  int Run();
  engine::Runtime& Rt() { return *runtime_; }
  /// The open window, or null (headless, or before Run).
  engine::Window* GameWindow() const { return window_.get(); }
  /// The window's frames so far: events, step, present (the wait for the next frame left out).
  FrameTimes& WindowFrameTimes() { return frameTimes_; }
  long WindowFrames() const { return windowFrames_; }
  /// Called after each drawn frame of a window run, with the frame's number (for tests that act on it).
  std::function<void(long frame)> onWindowFrame;
  /// Called as each play's main scene begins to arrive, before the play's start is recorded (for tests
  /// that change the play's surroundings).
  std::function<void()> onPlayStart;

  static constexpr float kHeadlessStep = 1.0f / 60;
  static constexpr long kDefaultFrames = 120;
  static constexpr int kKeptReplays = 20;
  /// The play's main scene: a play starts as it activates.
  static constexpr const char* kPlayScene = "GameMain";

  /// With --replay: the replay's play as it went this time (none when it did not end where it was
  /// recorded to), and the recording's first difference from it (none when they agree).
  const std::optional<PlayRecord>& ReplayedPlay() const { return replayedPlay_; }
  std::optional<std::string> ReplayDifference() const;
  /// The replays written by this run, oldest first.
  const std::vector<std::string>& WrittenReplays() const { return written_; }

 private:
  int RunHeadless();
  int RunWindow();
  /// One frame of the window's loop; false once the loop should end.
  bool WindowFrame();
  /// "Data", then the scene asked for; false (with an error line) for a scene that does not exist.
  bool LoadScenes();
  /// The pictures the first scenes show, decoded before the first frame rather than in it.
  void PrepareFirstFrame();
  /// At the end of a run: the --stats report, then the screenshot; the exit code.
  int Finish();
  // Play options, looked at after every frame.
  void ApplyLanguage();
  bool PlaysDone() const;

  /// Before each frame: the automatic player's input, when it plays.
  void BeforeStep();
  /// One frame: the replay's time and pauses when one plays, then the step and what follows it.
  void StepFrame(float unscaledDelta);
  /// Just before the first frame: the replay's input, or the recorder.
  void UseReplayInput();
  void StartRecording();
  /// As the play's main scene begins to activate: a recording starts from here, a replay restores the
  /// recorded state.
  void OnPlayStarting();
  engine::Replay PlayStartHeader();
  /// The scenes a replayed play starts among, its main scene due at the end of the first frame.
  bool LoadReplayScenes();
  void SaveReplay(const PlayRecord& play);
  /// Prints the replayed play's result; the exit code.
  int FinishReplay();

  Options options_;
  std::unique_ptr<engine::Runtime> runtime_;
  std::unique_ptr<AutoPlayer> autoPlayer_;
  bool languageApplied_ = false;
  std::unique_ptr<engine::Window> window_;
  std::unique_ptr<engine::FrameClock> clock_;
  long windowFrames_ = 0;
  FrameTimes frameTimes_;

  std::optional<engine::Replay> replay_;  // the replay that plays
  std::string replayError_;
  long playStartFrame_ = -1;  // the frame the recorded play started on
  std::optional<PlayRecord> replayedPlay_;
  std::optional<engine::Replay> pendingHeader_;  // what the recording starts from, until the first frame
  std::unique_ptr<engine::ReplayRecorder> recorder_;
  std::unique_ptr<PlayWatcher> watcher_;
  std::vector<std::string> written_;
  long stepped_ = 0;
};

/// The recording's notes of a play (as a replay keeps them) and the first difference of another play from
/// it: the frame the two part at and how; none when they agree.
void NotePlay(engine::Replay& replay, const PlayRecord& play);
std::optional<std::string> FirstDifference(const engine::Replay& recorded, const PlayRecord& play);

/// `--prefs`: the store of the data folder as sorted key=value lines, read only; 1 (with a message on
/// standard error) when there is no store to read.
int PrintPrefs(const std::string& dataDir);

}  // namespace app
