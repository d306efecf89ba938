#pragma once
// Files that ship with the game, read from the asset folder.
#include <memory>
#include <optional>
#include <string>

namespace engine {

/// A text file's whole contents (UTF-8), with the path it came from.
struct TextAsset {
  std::string path;  // relative to the asset folder
  std::string text;
};

class Assets {
 public:
  static void SetRoot(const std::string& folder);
  static std::string Root();
  static std::string FullPath(const std::string& relative);
  /// Reads a text asset; a missing file gives none and one log line naming its path.
  static std::shared_ptr<TextAsset> Text(const std::string& relative);
};

}  // namespace engine
