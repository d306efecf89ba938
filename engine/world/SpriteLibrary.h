#pragma once
// The game's sprites, listed in an asset file with one line per picture:
//   file,pixelsPerUnit,pivotX,pivotY
// (file relative to the list's folder; empty lines and lines starting with '#' are skipped). A sprite
// knows its size from the file's header; its pixels are decoded into an RGBA32 surface when the renderer
// needs them (or ahead, see PictureLoader), so no window is needed and nothing is decoded headless.
// A missing list or picture costs one warning and gives an empty library or an empty sprite.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Sprite.h"

namespace engine {

class Runtime;

class SpriteLibrary {
 public:
  static constexpr const char* kDefaultList = "sprites/sprites.txt";

  explicit SpriteLibrary(Runtime& runtime);

  /// Reads a sprite list (relative to the asset folder), replacing what was read before.
  void Load(const std::string& listPath = kDefaultList);
  /// The sprite listed under this file name, with or without its extension; reads the default list first
  /// if nothing was read yet. Null for a name that is not listed.
  std::shared_ptr<Sprite> Get(std::string_view name);
  bool Has(std::string_view name);
  /// Listed file names in list order.
  std::vector<std::string> Names();

 private:
  struct Entry {
    std::string file;  // as listed
    float pixelsPerUnit = 100;
    glm::vec2 pivot{0.5f, 0.5f};
    std::shared_ptr<Sprite> sprite;  // made on first use
  };
  void EnsureLoaded();
  Entry* Find(std::string_view name);

  std::string folder_;  // full path of the list's folder
  std::vector<Entry> entries_;
  std::map<std::string, std::size_t, std::less<>> byName_;
  bool loaded_ = false;
};

}  // namespace engine
