#include "app/Options.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace app {
namespace {

template <class T>
bool ParseNumber(std::string_view text, T& out) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size();
}

ParseResult Fail(const std::string& why) {
  ParseResult r;
  r.exitCode = 2;
  r.message = why + "\n" + Usage();
  return r;
}

}  // namespace

std::string Usage() {
  return "Usage: sushi [options]\n"
         "  --help            show this help\n"
         "  --headless        no window and no audio device; each frame steps 1/60 s\n"
         "  --frames N        stop after N frames\n"
         "  --data-dir DIR    where progress and player files live (also SUSHI_DATA_DIR)\n"
         "  --seed N          seed of the random generator (default: from the clock)\n"
         "  --log FILE        also write the log to FILE\n"
         "  --prefs           print the saved progress as key=value lines and exit\n";
}

std::string DefaultDataDir() {
  if (const char* env = std::getenv("SUSHI_DATA_DIR"); env && *env) return env;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/sushi";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.local/share/sushi";
}

ParseResult ParseOptions(int argc, const char* const* argv) {
  ParseResult result;
  Options& o = result.options;
  o.dataDir = DefaultDataDir();
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    auto value = [&](std::string_view& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string_view v;
    if (arg == "--help" || arg == "-h") {
      result.exitCode = 0;
      result.message = Usage();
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
      uint64_t n = 0;
      if (!value(v) || !ParseNumber(v, n)) return Fail("--seed needs a whole number");
      o.seed = n;
    } else if (arg == "--data-dir") {
      if (!value(v) || v.empty()) return Fail("--data-dir needs a folder");
      o.dataDir = std::string(v);
    } else if (arg == "--log") {
      if (!value(v) || v.empty()) return Fail("--log needs a file");
      o.logFile = std::string(v);
    } else {
      return Fail("Unknown option: " + std::string(arg));
    }
  }
  return result;
}

}  // namespace app
