// Starts as a careless or hostile user makes them: odd flags, a data folder that cannot be used, --prefs on
// folders in every state.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "app/Game.h"
#include "app/Options.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "support/ChildProcess.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a folder of its own and can remove it even after a test has taken away the
// permissions inside it.
class HostileStart : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("hostile-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier process with the same id may have left under this name.
    Clean();
    fs::create_directories(dir);
  }
  void TearDown() override { Clean(); }
  // Permissions are given back before the removal, since a folder without them can be neither
  // listed nor emptied. The walk visits a folder before it descends into it, so "locked" is opened
  // up in time for its contents to be reached.
  void Clean() {
    std::error_code ec;
    if (fs::exists(dir, ec))
      for (auto& entry : fs::recursive_directory_iterator(dir, ec))
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir, ec);
  }
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (auto& entry : fs::recursive_directory_iterator(dir)) names.push_back(entry.path().string());
    // Directory iteration has no set order, so the names are sorted to make two listings
    // comparable.
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path dir;
};

TEST(HostileOptions, SizesHaveASaneBoundAndTheHelpNamesTheEnvironment) {
  // The bound of 8192 is inclusive and holds for width and height alike: 8192 passes, 8193 does
  // not. The last row is 2^32 + 1, which would wrap round to 1 in 32 bits and look like a fair
  // width.
  struct Case {
    std::vector<const char*> args;
    bool ok;
  } cases[] = {
      {{"sushi", "--headless", "--screen", "99999x99999"}, false},
      {{"sushi", "--headless", "--screen", "8193x100"}, false},
      {{"sushi", "--headless", "--screen", "8192x8192"}, true},
      {{"sushi", "--window", "100x99999"}, false},
      {{"sushi", "--headless", "--screen", "4294967297x100"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[c.args.size() - 1]);
    app::ParseResult r = app::ParseOptions(static_cast<int>(c.args.size()), c.args.data());
    EXPECT_EQ(!r.exitCode, c.ok);
    if (!c.ok) {
      EXPECT_NE(r.message.find("at most 8192"), std::string::npos) << r.message;
    }
  }
  EXPECT_NE(app::Usage().find("SUSHI_ASSETS"), std::string::npos);
  EXPECT_NE(app::Usage().find("SUSHI_DATA_DIR"), std::string::npos);
}

// The game from the boot with a data folder it cannot look into: one line for each thing it cannot use, and
// the run goes on to its end.
TEST_F(HostileStart, DataFolderThatCannotBeLookedIntoNeverEndsTheGame) {
  // Each folder function prepares its obstacle under the test's folder and returns the path the
  // game is to use as its data folder.
  struct Case {
    const char* name;
    std::function<std::string(const fs::path&)> folder;
  };
  const std::vector<Case> cases = {
      {"permission denied",
       [](const fs::path& d) {
         fs::create_directories(d / "locked" / "sushi");
         // The permissions go last, because the inner folder could not be created once its parent
         // is closed.
         fs::permissions(d / "locked", fs::perms::none);
         return (d / "locked" / "sushi").string();
       }},
      {"name too long", [](const fs::path& d) { return (d / std::string(300, 'n') / "sushi").string(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = c.folder(dir);
    int code = testing_support::RunInChild(
        [&] {
          int errors = 0;
          // Counts error lines other than the two expected kinds, those saying that progress is
          // kept in memory or that defaults apply.
          int sink = engine::Log::AddSink([&](engine::LogLevel level, const std::string& line) {
            if (level == engine::LogLevel::Error && line.find("kept in memory") == std::string::npos &&
                line.find("defaults apply") == std::string::npos)
              ++errors;
          });
          app::Options options;
          options.headless = true;
          options.frames = 400;
          options.dataDir = folder;
          options.seed = 1;
          int run = app::Game(options).Run();
          engine::Log::RemoveSink(sink);
          // One exit code carries two results. A run that returns 1 comes out as 101, while a
          // clean run with two unexpected error lines comes out as 2.
          return run != 0 ? 100 + run : errors;
        },
        true);
    EXPECT_EQ(code, 0)
        << "an exit code above 100 is the run's own; below, the count of unexpected error lines";
  }
}

TEST_F(HostileStart, PrefsOnlyReadsAndFailsWhenNothingIsReadable) {
  // The make function puts the data folder into the state under test; exitCode and output are what
  // PrintPrefs should then give.
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    int exitCode;
    std::string output;
  };
  const std::vector<Case> cases = {
      {"no folder", [](const fs::path&) {}, 1, ""},
      {"no store", [](const fs::path& d) { fs::create_directories(d); }, 1, ""},
      {"a store that is not one",
       [](const fs::path& d) {
         fs::create_directories(d);
         std::ofstream(d / "prefs.db") << std::string(4096, 'x');
       },
       1, ""},
      {"a store",
       [](const fs::path& d) {
         // The store is released when this lambda returns, before the child opens the same folder.
         // The first value below needs more than 32 bits, so it also shows that large scores print
         // whole.
         auto store = engine::OpenPrefStore(d.string());
         store->SetInt("HiScore1", 99999999999);
         store->SetInt("Quest1", 1);
       },
       0, "HiScore1=99999999999\nQuest1=1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row starts from an empty folder, so that a store made by one row cannot serve the next.
    Clean();
    fs::create_directories(dir);
    const fs::path data = dir / "data";
    c.make(data);
    // Taken after the row's setup and before the call, so any difference later is the work of
    // PrintPrefs.
    const std::vector<std::string> before = Listing();
    // The output file lies beside the test's folder, not in it, or it would appear in the second
    // listing.
    const fs::path out = dir.parent_path() / (dir.filename().string() + ".out");
    int code = testing_support::RunInChild([&] {
      // Standard output and standard error both go to this one file. The redirection is done in
      // the child, so the test's own output stays where it was.
      int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(fd, 1);
      ::dup2(fd, 2);
      return app::PrintPrefs(data.string());
    });
    EXPECT_EQ(code, c.exitCode);
    std::stringstream printed;
    // When the child printed nothing, this insertion sets the stream's failbit but str() is still
    // empty, so the checks below hold for that case too.
    printed << std::ifstream(out).rdbuf();
    fs::remove(out);
    // A successful print is compared word for word. For a failure the wording is left open and
    // only some message is required.
    if (c.exitCode == 0)
      EXPECT_EQ(printed.str(), c.output);
    else
      EXPECT_NE(printed.str(), "") << "a message says why";
    EXPECT_EQ(Listing(), before) << "nothing is created, moved or left behind";
  }
}

}  // namespace
