/*
 * Resolves asset names against one process-wide root folder and reads text files from it. Each
 * call to Text opens the file again and returns a new object, so nothing is cached.
 */
#include "engine/Assets.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "engine/Log.h"

namespace engine {
namespace {
// One folder for the process; runtimes on other threads read it while one of them sets it.
struct RootFolder {
  std::mutex mutex;
  std::string path = "content/assets";
};
RootFolder& Folder() {
  static RootFolder folder;
  return folder;
}
}  // namespace

void Assets::SetRoot(const std::string& folder) {
  std::lock_guard lock(Folder().mutex);
  Folder().path = folder;
}

std::string Assets::Root() {
  std::lock_guard lock(Folder().mutex);
  // The copy is made while the lock is held, so a caller never reads a string that SetRoot is
  // changing.
  return Folder().path;
}

std::string Assets::FullPath(const std::string& relative) {
  // An absolute argument replaces the root, as the path operator / defines.
  return (std::filesystem::path(Root()) / relative).string();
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
