// The layers build one on another, app on content on game on engine: no source file includes anything of a
// layer above its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// From the bottom up; a file may include its own layer and those below it.
const std::vector<std::string> kLayers = {"engine", "game", "content", "app"};

/// The layer of a path below the source root, or -1 for a path in none.
int LayerOf(const fs::path& relative) {
  if (relative.empty()) return -1;
  const std::string top = relative.begin()->string();
  for (std::size_t i = 0; i < kLayers.size(); ++i)
    if (kLayers[i] == top) return static_cast<int>(i);
  return -1;
}

/// Each include of `text` (the file at `file`, below the source root) that reaches a layer above the
/// file's own, as "file:line: include".
std::vector<std::string> UpwardIncludes(const fs::path& file, const std::string& text) {
  static const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
  const int own = LayerOf(file);
  std::vector<std::string> found;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    std::smatch match;
    if (!std::regex_search(line, match, include)) continue;
    fs::path target = match[1].str();
    // A relative path counts where it leads from the file's folder.
    if (!target.empty() && target.begin()->string() == "..")
      target = (file.parent_path() / target).lexically_normal();
    if (LayerOf(target) > own)
      found.push_back(file.generic_string() + ":" + std::to_string(number) + ": " + match[1].str());
  }
  return found;
}

TEST(IncludeLayers, NoSourceIncludesALayerAboveItsOwn) {
  const fs::path root = SUSHI_SOURCE_DIR;
  int files = 0;
  std::vector<std::string> upward;
  for (const std::string& layer : kLayers)
    for (const auto& entry : fs::recursive_directory_iterator(root / layer)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      ++files;
      for (std::string& found : UpwardIncludes(fs::relative(entry.path(), root), text.str()))
        upward.push_back(std::move(found));
    }
  EXPECT_GT(files, 100) << "the sources were not found under " << root;
  std::string list;
  for (const std::string& found : upward) list += "\n  " + found;
  EXPECT_TRUE(upward.empty()) << "includes that run back up the layers:" << list;
}

TEST(IncludeLayers, TheCheckFindsEveryWayUp) {
  struct Case {
    const char* file;
    const char* line;
    bool upward;
  } cases[] = {
      {"game/play/A.cpp", "#include \"content/UiKit.h\"", true},
      {"game/play/A.cpp", "  #  include <app/Game.h>", true},
      {"game/play/A.cpp", "#include \"../../content/UiKit.h\"", true},
      {"engine/core/A.h", "#include \"game/core/GlobalParam.h\"", true},
      {"content/A.cpp", "#include \"app/AutoPlayer.h\"", true},
      {"app/A.cpp", "#include \"content/Content.h\"", false},
      {"content/A.cpp", "#include \"game/play/TextBase.h\"", false},
      {"game/play/A.cpp", "#include \"engine/Log.h\"", false},
      {"game/play/A.cpp", "#include \"game/play/B.h\"", false},
      {"game/play/A.cpp", "#include <glm/glm.hpp>", false},
      {"game/play/A.cpp", "// #include \"content/UiKit.h\"", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(UpwardIncludes(c.file, std::string("#pragma once\n") + c.line + "\n").size(),
              c.upward ? 1u : 0u)
        << c.file << ": " << c.line;
}

}  // namespace
