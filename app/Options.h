#pragma once
// The command line of the sushi executable.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "engine/Application.h"
#include "engine/Screen.h"

namespace app {

struct Options {
  bool headless = false;
  std::optional<long> frames;
  std::string dataDir;  // resolved: flag, SUSHI_DATA_DIR, then $XDG_DATA_HOME/sushi or ~/.local/share/sushi
  std::optional<uint64_t> seed;
  std::string logFile;
  bool printPrefs = false;
  int windowWidth = 540;  // desktop units
  int windowHeight = 960;
  bool windowGiven = false;  // --window: the remembered size is not used
  bool fullscreen = false;
  std::string screenshot;                             // PNG of the last frame, written when the run ends
  int screenWidth = engine::Screen::kReferenceWidth;  // the headless screen, and the frame of --safe-area
  int screenHeight = engine::Screen::kReferenceHeight;
  std::optional<engine::Rect> safeArea;
  std::string scene;  // with it the run starts with "Data" and this scene, not the boot
  std::string ads;    // the local ad service's settings over those of ads.ini
  // Developer launches of the lanes.
  std::string lanesStage;  // --lanes STAGE: the play scene's lanes for the stage scene STAGE
  bool autoplay = false;   // --autoplay [wrong=P]: the automatic player
  float autoplayWrong = 0;
  // Play options.
  std::optional<engine::SystemLanguage> lang;  // Japanese or English, set over the debug component's choice
  std::optional<long> plays;                   // stop once this many plays have finished
  std::string programDir;     // the executable's own folder: an installed game finds its assets from it
  bool debugOverlay = false;  // memory, running time and screen size over the game
  // Designers' tools.
  std::optional<std::string> checkDataDir;  // --check-data [DIR]: empty for the shipped tables
  std::optional<long> simulate;             // --simulate N: plays per stage
  std::string simulateStage;                // --stage S: only this stage (a StageType name or a stage scene)
  float skill = 0.8f;                       // --skill P: 0 (slow, careless) to 1 (quick, never wrong)
  // A child of --simulate: the plays FIRST to FIRST+COUNT-1 of the whole run, one result line each.
  std::optional<std::pair<long, long>> simulateWorker;
};

struct ParseResult {
  Options options;
  std::optional<int> exitCode;  // set when the program should stop at once (help, bad flag)
  std::string message;          // what to print then
};

ParseResult ParseOptions(int argc, const char* const* argv);
std::string Usage();
/// `sushi --version`: the name and the build's version.
std::string VersionLine();
/// The default data folder from the environment.
std::string DefaultDataDir();

}  // namespace app
