#pragma once
// Runs the game: sets up the runtime from the options, loads the first scene and steps frames.
#include <memory>

#include "app/Options.h"
#include "engine/Runtime.h"

namespace app {

class Game {
 public:
  explicit Game(Options options);
  ~Game();

  /// Runs until the frame limit or a quit request; returns the exit code.
  int Run();
  engine::Runtime& Rt() { return *runtime_; }

  static constexpr float kHeadlessStep = 1.0f / 60;
  static constexpr long kDefaultFrames = 120;

 private:
  Options options_;
  std::unique_ptr<engine::Runtime> runtime_;
};

/// `--prefs`: the store of the data folder as sorted key=value lines.
int PrintPrefs(const std::string& dataDir);

}  // namespace app
