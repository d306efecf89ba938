// The installed game's asset lookup and the language a run shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/Game.h"
#include "app/Options.h"
#include "content/Content.h"
#include "engine/PrefStore.h"
#include "game/core/GlobalParam.h"
#include "game/core/MyDebug.h"
#include "game/core/PlayerSettings.h"
#include "support/TempFolder.h"

namespace {

// Flag over the saved choice over the debug component's default over the device's locale.
TEST(PlayerSettingsLanguage, Precedence) {
  // Each row sets one source against a weaker one, while the device's locale is English
  // throughout.
  struct Case {
    const char* flag;  // --lang, or none
    std::optional<engine::SystemLanguage> saved;
    engine::SystemLanguage expected;
  } cases[] = {
      {nullptr, std::nullopt, engine::SystemLanguage::Japanese},  // the debug default over an English locale
      {nullptr, engine::SystemLanguage::English, engine::SystemLanguage::English},
      {"ja", engine::SystemLanguage::English, engine::SystemLanguage::Japanese},
      {"en", engine::SystemLanguage::Japanese, engine::SystemLanguage::English},
  };
  const test_support::TempFolder folder;
  const auto dir = folder.Dir() / "data";
  for (const Case& c : cases) {
    // Removes the choice saved by the row before, which would otherwise count as this row's own.
    std::filesystem::remove_all(dir);
    {
      // The inner scope closes the store before the game opens the same folder. With no saved
      // choice the store is still created, but without a language in it.
      auto store = engine::OpenPrefStore(dir.string());
      if (c.saved) PlayerSettings(*store).SetLanguage(*c.saved);
    }
    // The array holds a pointer into dir, which must stay unchanged until the options are parsed.
    std::vector<const char*> argv = {"sushi",      "--headless", "--frames", "30",
                                     "--data-dir", dir.c_str(),  "--scene",  "Map"};
    if (c.flag) argv.insert(argv.end(), {"--lang", c.flag});
    app::ParseResult parsed = app::ParseOptions(int(argv.size()), argv.data());
    ASSERT_FALSE(parsed.exitCode) << parsed.message;
    app::Game game(parsed.options);
    // Set before Run so that the Japanese expected in the first row cannot have come from the
    // locale.
    game.Rt().app.systemLanguage = engine::SystemLanguage::English;
    EXPECT_EQ(game.Run(), 0);
    ASSERT_TRUE(GlobalParam::debugData(game.Rt()));
    EXPECT_EQ(GlobalParam::debugData(game.Rt())->lang(), c.expected) << (c.flag ? c.flag : "no flag");
    if (c.flag) {
      // Reads the folder afresh: after a run with --lang ja over a saved English, English must
      // still be stored.
      auto store = engine::OpenPrefStore(dir.string());
      EXPECT_EQ(PlayerSettings(*store).Language(), c.saved) << "the flag holds for one run, unsaved";
    }
  }
}

TEST(AssetFolderTest, AnInstalledGameFindsItsAssetsBesideItsOwnFolder) {
  namespace fs = std::filesystem;
  const test_support::TempFolder folder;
  const fs::path& prefix = folder.Dir();
  fs::create_directories(prefix / "bin");
  // With only bin in place the lookup falls back to the asset folder built into the program.
  EXPECT_EQ(content::AssetFolder((prefix / "bin").string()), SUSHI_ASSET_DIR) << "nothing installed there";
  // Creating share/sushi/tables beside bin is what turns the answer to the installed folder.
  fs::create_directories(prefix / "share" / "sushi" / "tables");
  EXPECT_EQ(content::AssetFolder((prefix / "bin").string()),
            fs::weakly_canonical(prefix / "share" / "sushi").string());
  // The installed tables still exist here, so the variable is shown to win over them, even with a
  // path that was never created.
  setenv("SUSHI_ASSETS", "/elsewhere", 1);
  EXPECT_EQ(content::AssetFolder((prefix / "bin").string()), "/elsewhere") << "the override still wins";
  unsetenv("SUSHI_ASSETS");
}

}  // namespace
