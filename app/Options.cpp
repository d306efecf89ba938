/*
 * Turns the command line into an `Options`, reading the arguments from left to right and stopping
 * at the first bad one. Values are parsed strictly by the small helpers, and every failure goes
 * through `Fail`, which adds the usage text. Rules that involve two options are checked after the
 * loop, so the order in which options are given does not matter to them. The data folder starts
 * from the environment and `--data-dir` replaces it.
 */
#include "app/Options.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

#include "engine/ads/AdSettings.h"

namespace app {
namespace {

// The whole text must be a number: "12x" fails because parsing stops before the x, and empty text,
// a leading space or plus sign, or a value too large for `T` fails too. `out` keeps its old value
// when nothing could be parsed or the value does not fit.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size();
}

// "540x960": two positive whole numbers.
bool ParseSize(std::string_view text, int& w, int& h) {
  // Splits at the first x, so "540x960x2" fails: its second part, "960x2", is not a whole number.
  // `w` may already be written when the height fails, so callers must not use the sizes after
  // false.
  auto x = text.find('x');
  if (x == std::string_view::npos) return false;
  return ParseNumber(text.substr(0, x), w) && ParseNumber(text.substr(x + 1), h) && w > 0 && h > 0;
}

// "0,96,1080,1728": four whole numbers, the size positive.
bool ParseRect(std::string_view text, engine::Rect& out) {
  int values[4];
  for (int i = 0; i < 4; ++i) {
    auto comma = text.find(',');
    // A comma must follow each of the first three numbers and must not follow the fourth. "1,2,3"
    // fails at the third number and "1,2,3,4,5" at the fourth.
    if ((i < 3) != (comma != std::string_view::npos)) return false;
    if (!ParseNumber(text.substr(0, comma), values[i]) || values[i] < 0) return false;
    text = i < 3 ? text.substr(comma + 1) : std::string_view{};
  }
  // The position may be 0, but an area without width or height is refused.
  if (values[2] <= 0 || values[3] <= 0) return false;
  out = {float(values[0]), float(values[1]), float(values[2]), float(values[3])};
  return true;
}

// Starts from a fresh result, so options read before the error are lost. Exit code 2 sets a bad
// command line apart from `--help` and `--version`, which give 0.
ParseResult Fail(const std::string& why) {
  ParseResult r;
  r.exitCode = 2;
  r.message = why + "\n" + Usage();
  return r;
}

}  // namespace

// Also printed after each parse error. The defaults quoted here are plain text, so a change to a
// default has to be made here as well. `--simulate-worker` is accepted by the parser but not
// listed.
std::string Usage() {
  return "Usage: sushi [options]\n"
         "  --help            show this help\n"
         "  --version         print the version and exit\n"
         "  --headless        no window and no audio device; each frame steps 1/60 s\n"
         "  --frames N        stop after N frames (default: 120 with --headless; a window runs until "
         "closed)\n"
         "  --data-dir DIR    where progress and player files live (also SUSHI_DATA_DIR)\n"
         "  --seed N          seed of the random generator (default: from the clock)\n"
         "  --log FILE        also write the log to FILE\n"
         "  --prefs           print the saved progress as key=value lines and exit\n"
         "  --window WxH      size of the window (default: as last left, else 540x960); 9:16 inside it\n"
         "  --fullscreen      fill the desktop\n"
         "  --screen WxH      size of the headless screen in pixels (default 1080x1920)\n"
         "  --safe-area X,Y,W,H  safe area in pixels of that screen, from its bottom left (in a window: "
         "scaled)\n"
         "  --screenshot FILE write the last frame as a PNG when the run ends (also with --headless)\n"
         "  --scene NAME      start with \"Data\" and this scene instead of the boot\n"
         "  --ads SETTINGS    local ad service, e.g. fill=0.5,latency=2,fail=0.1 (also ads.ini in the data "
         "dir)\n"
         "  --lanes STAGE     the play's lanes for the stage scene STAGE (e.g. Stage01), without play "
         "states\n"
         "  --autoplay [wrong=P]  the automatic player; it drops on a wrong kind with chance P (0..1)\n"
         "  --lang ja|en      the language of the game's texts (default: Japanese)\n"
         "  --plays N         stop once N plays have finished and the map is back\n"
         "  --debug-overlay   show memory use, running time and screen size over the game\n"
         "  --check-data [DIR]  check the four tables (shipped, or sushi.csv, stage.csv, combo.csv and "
         "quest.csv in DIR),\n"
         "                    print each problem as file:line: reason; exit 0 when clean, 1 otherwise\n"
         "  --simulate N      N headless plays of each stage by the automatic player, on every core: score\n"
         "                    percentiles, mean longest chain and the share of plays meeting each quest;\n"
         "                    the saved progress is not touched\n"
         "  --stage S         with --simulate: only the stage S (Tsukiji, Hokkaido, Okinawa or Stage01...)\n"
         "  --skill P         with --simulate: the player's skill from 0 to 1 (default 0.8); it waits\n"
         "                    0.1 + 0.9 x (1 - P) s before each drag and drops a wrong kind with chance\n"
         "                    (1 - P) / 2\n";
}

std::string VersionLine() { return std::string("sushi ") + SUSHI_VERSION + "\n"; }

// The first variable that is set and not empty wins. `SUSHI_DATA_DIR` is used as it stands, while
// `XDG_DATA_HOME` gets "/sushi" added. Without a home folder the path becomes
// "./.local/share/sushi", relative to the working directory.
std::string DefaultDataDir() {
  if (const char* env = std::getenv("SUSHI_DATA_DIR"); env && *env) return env;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/sushi";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.local/share/sushi";
}

// When an option is repeated, the last one wins: `--frames 10 --frames 20` gives 20. On success no
// exit code or message is set here.
ParseResult ParseOptions(int argc, const char* const* argv) {
  ParseResult result;
  Options& o = result.options;
  o.dataDir = DefaultDataDir();
  // These two flags record that the option was given, which the stored value cannot tell: `--skill
  // 0.8` equals the default.
  bool screenGiven = false;
  bool skillGiven = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // Moves `i` on to the value, so the loop does not read it again as an option. The next
    // argument is taken as it is, even when it starts with dashes; false only when none is left.
    auto value = [&](std::string_view& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string_view v;
    if (arg == "--help" || arg == "-h") {
      // Returns at once: later arguments are not read and the checks after the loop are skipped.
      result.exitCode = 0;
      result.message = Usage();
      return result;
    } else if (arg == "--version") {
      result.exitCode = 0;
      result.message = VersionLine();
      return result;
    } else if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--prefs") {
      o.printPrefs = true;
    } else if (arg == "--frames") {
      long n = 0;
      if (!value(v) || !ParseNumber(v, n) || n < 0) return Fail("--frames needs a number of frames");
      o.frames = n;
    } else if (arg == "--seed") {
      // An unsigned type makes the parser refuse a minus sign, while the full 64-bit range stays
      // open.
      uint64_t n = 0;
      if (!value(v) || !ParseNumber(v, n)) return Fail("--seed needs a whole number");
      o.seed = n;
    } else if (arg == "--data-dir") {
      if (!value(v) || v.empty()) return Fail("--data-dir needs a folder");
      o.dataDir = std::string(v);
    } else if (arg == "--log") {
      if (!value(v) || v.empty()) return Fail("--log needs a file");
      o.logFile = std::string(v);
    } else if (arg == "--window") {
      if (!value(v) || !ParseSize(v, o.windowWidth, o.windowHeight))
        return Fail("--window needs a size like 540x960");
      o.windowGiven = true;
    } else if (arg == "--fullscreen") {
      o.fullscreen = true;
    } else if (arg == "--screen") {
      if (!value(v) || !ParseSize(v, o.screenWidth, o.screenHeight))
        return Fail("--screen needs a size like 1080x1920");
      screenGiven = true;
    } else if (arg == "--safe-area") {
      engine::Rect area;
      if (!value(v) || !ParseRect(v, area))
        return Fail("--safe-area needs X,Y,W,H in pixels, like 0,96,1080,1728");
      o.safeArea = area;
    } else if (arg == "--screenshot") {
      if (!value(v) || v.empty()) return Fail("--screenshot needs a file");
      o.screenshot = std::string(v);
    } else if (arg == "--scene") {
      if (!value(v) || v.empty()) return Fail("--scene needs a scene name");
      o.scene = std::string(v);
    } else if (arg == "--ads") {
      if (!value(v)) return Fail("--ads needs settings such as fill=1,latency=0.5");
      // A temporary `AdSettings` takes the text just to report errors now; what is kept is the
      // text itself.
      if (auto error = engine::AdSettings().ApplyFlag(v)) return Fail(*error);
      o.ads = std::string(v);
    } else if (arg == "--lanes") {
      if (!value(v) || v.empty()) return Fail("--lanes needs a stage scene, such as Stage01");
      o.lanesStage = std::string(v);
    } else if (arg == "--autoplay") {
      o.autoplay = true;
      constexpr std::string_view kWrong = "wrong=";
      // The chance is optional, so the next argument is looked at first and consumed only when it
      // starts with "wrong="; anything else is left for the loop.
      if (i + 1 < argc && std::string_view(argv[i + 1]).substr(0, kWrong.size()) == kWrong) {
        std::string_view rate = std::string_view(argv[++i]).substr(kWrong.size());
        // Written as a negated range so that "nan", which the number parser accepts, is refused:
        // it fails both comparisons.
        if (!ParseNumber(rate, o.autoplayWrong) || !(o.autoplayWrong >= 0 && o.autoplayWrong <= 1))
          return Fail("--autoplay wrong=P needs a chance P from 0 to 1");
      }
    } else if (arg == "--lang") {
      if (!value(v) || (v != "ja" && v != "en")) return Fail("--lang needs ja or en");
      o.lang = v == "ja" ? engine::SystemLanguage::Japanese : engine::SystemLanguage::English;
    } else if (arg == "--plays") {
      long n = 0;
      if (!value(v) || !ParseNumber(v, n) || n < 1) return Fail("--plays needs a number of plays, 1 or more");
      o.plays = n;
    } else if (arg == "--debug-overlay") {
      o.debugOverlay = true;
    } else if (arg == "--check-data") {
      o.checkDataDir = "";
      // The folder is optional: in `--check-data --headless` the second argument stays an option,
      // since it starts with two dashes.
      if (i + 1 < argc && std::string_view(argv[i + 1]).substr(0, 2) != "--") o.checkDataDir = argv[++i];
    } else if (arg == "--simulate") {
      long n = 0;
      if (!value(v) || !ParseNumber(v, n) || n < 1)
        return Fail("--simulate needs a number of plays, 1 or more");
      o.simulate = n;
    } else if (arg == "--stage") {
      if (!value(v) || v.empty()) return Fail("--stage needs a stage, such as Tsukiji or Stage01");
      o.simulateStage = std::string(v);
    } else if (arg == "--skill") {
      if (!value(v) || !ParseNumber(v, o.skill) || !(o.skill >= 0 && o.skill <= 1))
        return Fail("--skill needs a skill P from 0 to 1");
      skillGiven = true;
    } else if (arg == "--simulate-worker") {
      long first = 0, count = 0;
      // A missing value is treated like a missing comma, so both end in the same error. "40,10"
      // gives first 40 and count 10; first may be 0, count may not.
      auto comma = value(v) ? v.find(',') : std::string_view::npos;
      if (comma == std::string_view::npos || !ParseNumber(v.substr(0, comma), first) ||
          !ParseNumber(v.substr(comma + 1), count) || first < 0 || count < 1)
        return Fail("--simulate-worker needs FIRST,COUNT");
      o.simulateWorker = std::pair(first, count);
    } else {
      return Fail("Unknown option: " + std::string(arg));
    }
  }
  // Checked here because `--simulate` may come after the options that depend on it.
  if ((!o.simulateStage.empty() || skillGiven || o.simulateWorker) && !o.simulate)
    return Fail("--stage and --skill go with --simulate N");
  if (screenGiven && !o.headless)
    return Fail("--screen sets the headless screen; a window's size is --window");
  // Touching the edge is allowed: on 1080x1920, "0,96,1080,1728" reaches 1080 across and 1824 up,
  // and fits. A window run cannot set `--screen`, so its area is measured against the default
  // screen size.
  if (o.safeArea && (o.safeArea->x + o.safeArea->width > float(o.screenWidth) ||
                     o.safeArea->y + o.safeArea->height > float(o.screenHeight)))
    return Fail("--safe-area must lie inside the " + std::to_string(o.screenWidth) + "x" +
                std::to_string(o.screenHeight) + " screen");
  return result;
}

}  // namespace app
