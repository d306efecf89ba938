// Command lines (arguments separated by NUL bytes) through the option parser: it either stops with a message
// and exit code or gives options within their bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> words = {"sushi"};
  std::string word;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      words.push_back(word);
      word.clear();
    } else {
      word += static_cast<char>(data[i]);
    }
  }
  if (size > 0) words.push_back(word);
  std::vector<const char*> argv;
  for (auto& w : words) argv.push_back(w.c_str());
  const app::ParseResult result = app::ParseOptions(static_cast<int>(argv.size()), argv.data());
  if (result.exitCode) {
    if (result.message.empty()) std::abort();
    return 0;
  }
  const app::Options& o = result.options;
  if (o.windowWidth <= 0 || o.windowHeight <= 0 || o.screenWidth <= 0 || o.screenHeight <= 0 ||
      o.windowWidth > app::kMaxScreenSide || o.screenHeight > app::kMaxScreenSide ||
      (o.frames && *o.frames < 0) || (o.plays && *o.plays < 1) ||
      !(o.autoplayWrong >= 0 && o.autoplayWrong <= 1))
    std::abort();
  return 0;
}
