#include "engine/Assets.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Log.h"

namespace engine {
namespace {
std::string& RootFolder() {
  static std::string root = "content/assets";
  return root;
}
}  // namespace

void Assets::SetRoot(const std::string& folder) { RootFolder() = folder; }
const std::string& Assets::Root() { return RootFolder(); }

std::string Assets::FullPath(const std::string& relative) {
  return (std::filesystem::path(RootFolder()) / relative).string();
}

std::shared_ptr<TextAsset> Assets::Text(const std::string& relative) {
  std::string full = FullPath(relative);
  std::ifstream in(full, std::ios::binary);
  if (!in) {
    Log::Error("Missing asset file: " + full);
    return nullptr;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return std::make_shared<TextAsset>(TextAsset{relative, text.str()});
}

}  // namespace engine
