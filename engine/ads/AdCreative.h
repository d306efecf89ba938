#pragma once
// A house ad's creative: the picture (a sprite name) and the short title drawn on a placement, in both
// of the game's languages.
#include <string>

namespace engine {

struct AdCreative {
  std::string picture;
  std::string title;
  std::string titleJapanese;
};

}  // namespace engine
