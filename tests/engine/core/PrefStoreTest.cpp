#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "support/LogGuard.h"

namespace fs = std::filesystem;

namespace {

class PrefStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("prefs-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(PrefStoreTest, ValuesSurviveAReopen) {
  {
    auto store = engine::OpenPrefStore(dir.string());
    EXPECT_EQ(store->GetInt("HiScore1"), 0);
    EXPECT_FALSE(store->HasKey("HiScore1"));
    store->SetInt("HiScore1", 1200);
    store->SetInt("HiScore1", 1500);
    store->SetInt("Quest1", 1);
  }
  auto store = engine::OpenPrefStore(dir.string());
  EXPECT_EQ(store->GetInt("HiScore1"), 1500);
  EXPECT_EQ(store->All(), (std::map<std::string, int>{{"HiScore1", 1500}, {"Quest1", 1}}));
  store->DeleteAll();
  EXPECT_TRUE(store->All().empty());
}

TEST_F(PrefStoreTest, WriteSurvivesAKillRightAfterItReturned) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t child = ::fork();
  if (child == 0) {
    auto store = engine::OpenPrefStore(dir.string());
    store->SetInt("PlayCount1", 7);
    char done = 1;
    (void)!::write(ready[1], &done, 1);
    ::pause();  // killed here, with the store still open
    ::_exit(0);
  }
  char done = 0;
  ASSERT_EQ(::read(ready[0], &done, 1), 1);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  auto store = engine::OpenPrefStore(dir.string());
  EXPECT_EQ(store->GetInt("PlayCount1"), 7);
}

TEST_F(PrefStoreTest, CorruptFileIsKeptAsideAndAFreshStoreStarts) {
  testing_support::ExpectLogError("could not be read; kept it as");
  fs::create_directories(dir);
  {
    std::ofstream bad(dir / "prefs.db", std::ios::binary);
    bad << std::string(4096, 'x');
  }
  engine::LogCapture log;
  auto store = engine::OpenPrefStore(dir.string());
  store->SetInt("DataVersion", 1);
  EXPECT_EQ(store->GetInt("DataVersion"), 1);
  int kept = 0;
  for (auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().starts_with("prefs.db.unreadable-")) {
      ++kept;
      EXPECT_EQ(fs::file_size(entry.path()), 4096u) << "the old file is kept as it was";
    }
  EXPECT_EQ(kept, 1);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find((dir / "prefs.db").string()), std::string::npos);
}

TEST_F(PrefStoreTest, UnusableFolderFallsBackToMemory) {
  testing_support::ExpectLogError("cannot be used");
  fs::create_directories(dir);
  std::ofstream(dir / "file") << "not a folder";
  auto store = engine::OpenPrefStore((dir / "file" / "sushi").string());
  store->SetInt("a", 3);
  EXPECT_EQ(store->GetInt("a"), 3);
  EXPECT_NE(dynamic_cast<engine::MemoryPrefStore*>(store.get()), nullptr);
}

}  // namespace
