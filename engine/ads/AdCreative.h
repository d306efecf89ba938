#pragma once
// A house ad's creative: the picture (a sprite name) and the short title drawn on a placement (a native
// ad's title and description), in both of the game's languages.
#include <string>

namespace engine {

struct AdCreative {
  std::string picture;
  std::string title;
  std::string titleJapanese;
  std::string description;  // native ads only
  std::string descriptionJapanese;
};

}  // namespace engine
