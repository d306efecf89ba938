#pragma once
// Runs the game: sets up the runtime from the options, loads the first scenes and steps frames, in a window
// (real frame time, capped, at the target frame rate) or headless (fixed steps, drawing offscreen when a
// screenshot is asked for).
#include <functional>
#include <memory>

#include "app/FrameTimes.h"
#include "app/Options.h"
#include "engine/core/Runtime.h"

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

  static constexpr float kHeadlessStep = 1.0f / 60;
  static constexpr long kDefaultFrames = 120;

 private:
  int RunHeadless();
  int RunWindow();
  /// One frame of the window's loop; false once the loop should end.
  bool WindowFrame();
  /// "Data", then the scene asked for; false (with an error line) for a scene that does not exist.
  bool LoadScenes();
  int FinishScreenshot();
  // Play options, looked at after every frame.
  void ApplyLanguage();
  bool PlaysDone() const;

  /// Before each frame: the automatic player's input, when it plays.
  void BeforeStep();

  Options options_;
  std::unique_ptr<engine::Runtime> runtime_;
  std::unique_ptr<AutoPlayer> autoPlayer_;
  bool languageApplied_ = false;
  std::unique_ptr<engine::Window> window_;
  std::unique_ptr<engine::FrameClock> clock_;
  long windowFrames_ = 0;
  FrameTimes frameTimes_;
};

/// `--prefs`: the store of the data folder as sorted key=value lines.
int PrintPrefs(const std::string& dataDir);

}  // namespace app
