#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "support/ChildProcess.h"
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
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir, ec);
  }
  /// A store with progress in it, closed.
  void MakeStore() {
    auto store = engine::OpenPrefStore(dir.string());
    store->SetInt("HiScore1", 1500);
    store->SetInt("Quest1", 1);
  }
  int FilesSetAside() const {
    int n = 0;
    for (auto& entry : fs::directory_iterator(dir))
      n += entry.path().filename().string().find("unreadable") != std::string::npos;
    return n;
  }
  fs::path dir;
};

// Another process holding the store's lock: `holdMs` after it has it, the lock is let go.
pid_t HoldLock(const fs::path& db, int holdMs) {
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  pid_t child = ::fork();
  if (child == 0) {
    sqlite3* other = nullptr;
    sqlite3_open(db.c_str(), &other);
    sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE prefs SET value=value;",
                 nullptr, nullptr, nullptr);
    char done = 1;
    (void)!::write(ready[1], &done, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
    ::_exit(0);
  }
  char done = 0;
  (void)!::read(ready[0], &done, 1);
  ::close(ready[0]);
  ::close(ready[1]);
  return child;
}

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
  EXPECT_EQ(store->All(), (std::map<std::string, std::int64_t>{{"HiScore1", 1500}, {"Quest1", 1}}));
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

TEST_F(PrefStoreTest, LockHeldByAnotherProgramIsWaitedForAndNeverSetsTheStoreAside) {
  testing_support::ExpectLogError("database is locked");
  MakeStore();
  engine::SqlitePrefStore::OpenSettings quick;
  quick.busyTimeoutMs = 200;
  pid_t holder = HoldLock(dir / "prefs.db", 60000);
  engine::LogCapture log;
  EXPECT_EQ(engine::SqlitePrefStore::Open((dir / "prefs.db").string(), quick), nullptr);
  EXPECT_EQ(log.Errors().size(), 1u);
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  EXPECT_EQ(FilesSetAside(), 0);

  // A lock let go within the wait: the store opens as usual.
  holder = HoldLock(dir / "prefs.db", 300);
  engine::SqlitePrefStore::OpenSettings patient;
  patient.busyTimeoutMs = 20000;
  auto store = engine::SqlitePrefStore::Open((dir / "prefs.db").string(), patient);
  ::waitpid(holder, nullptr, 0);
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(store->Writable());
  EXPECT_EQ(store->GetInt("HiScore1"), 1500);
  store->SetInt("HiScore1", 1600);
  EXPECT_EQ(store->GetInt("HiScore1"), 1600);
}

// A store that can be read but not written: progress shows, this run's writes stay in memory with one line,
// and the file keeps what it had.
TEST_F(PrefStoreTest, StoreThatCannotBeWrittenShowsProgressAndKeepsResultsInMemory) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> spoil;  // in the test runner
    std::function<void()> limit;                 // in the child
    bool limitAfterOpen = false;
  };
  const auto diskFull = [] {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit none{0, 0};
    ::setrlimit(RLIMIT_FSIZE, &none);
  };
  const std::vector<Case> cases = {
      {"disk full at start", [](const fs::path&) {}, diskFull},
      {"disk filling during the run", [](const fs::path&) {}, diskFull, true},
      {"read-only folder", [](const fs::path& d) { fs::permissions(d, fs::perms(0555)); }, [] {}},
      {"read-only file", [](const fs::path& d) { fs::permissions(d / "prefs.db", fs::perms(0444)); }, [] {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    MakeStore();
    const unsigned uid = testing_support::UnprivilegedUid();
    for (auto& entry : fs::recursive_directory_iterator(dir))
      ASSERT_EQ(::chown(entry.path().c_str(), uid, uid), 0);
    ASSERT_EQ(::chown(dir.c_str(), uid, uid), 0);
    c.spoil(dir);
    int code = testing_support::RunInChild(
        [&] {
          if (!c.limitAfterOpen) c.limit();
          int errors = 0;
          int sink = engine::Log::AddSink([&](engine::LogLevel level, const std::string&) {
            errors += level == engine::LogLevel::Error;
          });
          auto store = engine::OpenPrefStore(dir.string());
          if (c.limitAfterOpen) c.limit();
          if (store->GetInt("HiScore1") != 1500 || store->GetInt("Quest1") != 1) return 1;
          store->SetInt("HiScore1", 2000);
          store->SetInt("PlayCount1", 1);
          store->DeleteKey("Quest1");
          if (store->GetInt("HiScore1") != 2000 || store->GetInt("PlayCount1") != 1 ||
              store->HasKey("Quest1"))
            return 2;
          if (store->All() != std::map<std::string, std::int64_t>{{"HiScore1", 2000}, {"PlayCount1", 1}})
            return 3;
          engine::Log::RemoveSink(sink);
          return errors == 1 ? 0 : 4;
        },
        true);
    EXPECT_EQ(code, 0);
    fs::permissions(dir, fs::perms(0755));
    fs::permissions(dir / "prefs.db", fs::perms(0644));
    EXPECT_EQ(FilesSetAside(), 0);
    auto store = engine::OpenPrefStore(dir.string());
    EXPECT_EQ(store->All(), (std::map<std::string, std::int64_t>{{"HiScore1", 1500}, {"Quest1", 1}}));
  }
}

TEST_F(PrefStoreTest, WritesTheFullDiskRefusedAreSavedWithTheNextWriteItTakes) {
  MakeStore();
  const int code = testing_support::RunInChild([&] {
    int errors = 0;
    int sink = engine::Log::AddSink(
        [&](engine::LogLevel level, const std::string&) { errors += level == engine::LogLevel::Error; });
    auto store = engine::OpenPrefStore(dir.string());
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit room{};
    ::getrlimit(RLIMIT_FSIZE, &room);
    const rlimit full{0, room.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &full);
    store->SetInt("HiScore1", 2000);
    store->DeleteKey("Quest1");
    ::setrlimit(RLIMIT_FSIZE, &room);
    store->SetInt("PlayCount1", 1);
    engine::Log::RemoveSink(sink);
    return errors == 1 ? 0 : 1;
  });
  EXPECT_EQ(code, 0);
  auto store = engine::OpenPrefStore(dir.string());
  EXPECT_EQ(store->All(), (std::map<std::string, std::int64_t>{{"HiScore1", 2000}, {"PlayCount1", 1}}));
}

TEST_F(PrefStoreTest, ValuesBeyondThirtyTwoBitsSurvive) {
  {
    auto store = engine::OpenPrefStore(dir.string());
    store->SetInt("HiScore1", 99999999999);
    store->SetInt("PlayCount1", INT64_MIN);
  }
  auto store = engine::OpenPrefStore(dir.string());
  EXPECT_EQ(store->GetInt("HiScore1"), 99999999999);
  EXPECT_EQ(store->All().at("PlayCount1"), INT64_MIN);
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
