/*
 * Checks ad settings that come from two sources and fail in different ways. A flag goes through
 * ApplyFlag, which takes a whole comma-separated list or none of it and returns the error text. A
 * file goes through FromDataFolder, which logs a bad line, keeps the default for that key and
 * reads on. The file tests share a fixture with a fresh folder and a Runtime whose LogService
 * receives the messages. Errors bound for the process log are declared before the read that logs
 * them.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "engine/Log.h"
#include "engine/LogService.h"
#include "engine/ads/AdSettings.h"
#include "engine/core/Runtime.h"
#include "support/LogGuard.h"

namespace fs = std::filesystem;

namespace {

TEST(AdsSettingsTest, FlagSetsItsKeysAndABadFlagChangesNothing) {
  engine::AdSettings s;
  // The space after the first comma belongs to the test: the key must still be found as "latency".
  // A result of nullopt means that the whole list was accepted.
  ASSERT_EQ(s.ApplyFlag("fill=0.25, latency=2,fail=1"), std::nullopt);
  EXPECT_DOUBLE_EQ(s.fill, 0.25);
  EXPECT_DOUBLE_EQ(s.latency, 2);
  EXPECT_DOUBLE_EQ(s.fail, 1);
  ASSERT_EQ(s.ApplyFlag("sync=0,seed=42,rewarded_seconds=0.5,rewarded_unit=/1/2"), std::nullopt);
  EXPECT_FALSE(s.sync);
  EXPECT_EQ(s.seed, 42u);
  EXPECT_DOUBLE_EQ(s.rewardedSeconds, 0.5);
  EXPECT_EQ(s.rewardedUnit, "/1/2");

  // The reason is only a fragment of the full message, so the wording around it may change without
  // breaking a row.
  struct Case {
    const char* flag;
    const char* reason;
  } bad[] = {
      {"fill=1.5", "fill: expected a probability"},
      {"fail=-0.1", "fail: expected a probability"},
      {"latency=-1", "latency: expected seconds"},
      {"latency=nan", "latency: expected seconds"},
      {"rewarded_seconds=0", "rewarded_seconds: expected seconds, more than 0"},
      {"sync=yes", "sync: expected 0 or 1"},
      {"seed=-3", "seed: expected a whole number"},
      {"interstitial_unit=9176203/1621580", "interstitial_unit: expected an ad unit identifier"},
      {"bottom_banner_unit=/9176203/", "bottom_banner_unit: expected an ad unit identifier"},
      {"native_partner_id=ab12", "native_partner_id: expected a numeric identifier"},
      {"colour=red", "unknown setting 'colour'"},
      {"fill", "expected key=value"},
      {"fill=0.5,", "expected key=value"},
      {"fill=0.1,latency=x", "latency: expected seconds"},
  };
  // The settings still hold fill 0.25 and latency 2 from the flags above. The last row,
  // "fill=0.1,latency=x", is the one that would leave fill at 0.1 if keys were stored as they are
  // parsed instead of after the whole list has passed.
  for (const Case& c : bad) {
    engine::AdSettings before = s;
    auto error = s.ApplyFlag(c.flag);
    ASSERT_TRUE(error) << c.flag;
    EXPECT_NE(error->find(c.reason), std::string::npos) << c.flag << " gave: " << *error;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(error->rfind("--ads: ", 0), 0u) << *error;
    EXPECT_DOUBLE_EQ(s.fill, before.fill) << c.flag << ": a rejected flag sets none of its keys";
    EXPECT_DOUBLE_EQ(s.latency, before.latency) << c.flag;
  }
}

class AdsSettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep test processes that run side by side out of each
    // other's folder.
    dir = fs::temp_directory_path() / ("ads-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // The temporary stream is closed at the end of the statement, so the text is on disk before the
  // next call reads it. Writing again replaces the earlier content.
  void Write(const std::string& text) { std::ofstream(dir / engine::AdSettings::kFileName) << text; }
  engine::LogService& Log() { return rt.Service<engine::LogService>(); }
  fs::path dir;
  engine::Runtime rt;
};

TEST_F(AdsSettingsFileTest, FileLinesApplyUnknownKeysWarnAndBadValuesKeepTheDefaults) {
  Write(
      "# house ads that fail half the time\n"
      "\n"
      "fill = 0.5\r\n"
      "colour=red\n"
      "latency=-2\n"
      "just a line\n"
      "interstitial_unit=/123/456\n"
      "rewarded_unit=none\n");
  std::string path = (dir / engine::AdSettings::kFileName).string();
  testing_support::ExpectLogError(path + ":5: latency: expected seconds, 0 or more, not '-2'");
  testing_support::ExpectLogError(path + ":6: expected key=value, not 'just a line'");
  testing_support::ExpectLogError(path + ":8: rewarded_unit: expected an ad unit identifier");
  engine::LogCapture log;
  engine::AdSettings s = engine::AdSettings::FromDataFolder(dir.string(), Log());
  engine::AdSettings defaults;
  EXPECT_DOUBLE_EQ(s.fill, 0.5);
  EXPECT_EQ(s.interstitialUnit, "/123/456");
  EXPECT_DOUBLE_EQ(s.latency, defaults.latency);
  EXPECT_EQ(s.rewardedUnit, defaults.rewardedUnit);
  int warnings = 0;
  for (auto& line : log.Lines())
    if (line.find("unknown setting") != std::string::npos) {
      ++warnings;
      EXPECT_NE(line.find(path + ":4: unknown setting 'colour'"), std::string::npos) << line;
    }
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(log.Errors().size(), 3u);
}

TEST_F(AdsSettingsFileTest, NoFileGivesTheDefaultsSilentlyAndTheFlagOverridesTheFile) {
  engine::LogCapture log;
  engine::AdSettings s = engine::AdSettings::FromDataFolder(dir.string(), Log());
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(s.rewardedUnit, engine::AdSettings().rewardedUnit);

  // The flag is applied on top of what the file gave and touches only the keys it names: latency
  // goes from 3 to 0 while fill stays at 0.5.
  Write("fill=0.5\nlatency=3\n");
  s = engine::AdSettings::FromDataFolder(dir.string(), Log());
  ASSERT_EQ(s.ApplyFlag("latency=0"), std::nullopt);
  EXPECT_DOUBLE_EQ(s.fill, 0.5);
  EXPECT_DOUBLE_EQ(s.latency, 0);
}

TEST_F(AdsSettingsFileTest, OnlyARegularFileIsReadAndAFolderThatCannotBeLookedIntoGivesTheDefaults) {
  struct Case {
    const char* name;
    std::function<std::string(const fs::path&)> folder;  // the data folder to read, made ready
    const char* error;
  };
  // Opening a pipe for reading normally blocks until somebody writes to it, so the file type has
  // to be checked before the open or the first row would hang.
  const std::vector<Case> cases = {
      {"a pipe",
       [](const fs::path& d) {
         ::mkfifo((d / engine::AdSettings::kFileName).c_str(), 0644);
         return d.string();
       },
       "are not a regular file"},
      {"a folder",
       [](const fs::path& d) {
         fs::create_directory(d / engine::AdSettings::kFileName);
         return d.string();
       },
       "are not a regular file"},
      {"a name too long", [](const fs::path& d) { return (d / std::string(300, 'n')).string(); },
       "File name too long"},
  };
  // Two declarations cover three errors, since the pipe and the folder give the same message.
  testing_support::ExpectLogError("are not a regular file");
  testing_support::ExpectLogError("File name too long");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row starts from an empty folder. Otherwise the pipe made by the first row would hold
    // the name under which the second row creates its folder.
    fs::remove_all(dir);
    fs::create_directories(dir);
    engine::LogCapture log;
    engine::AdSettings s = engine::AdSettings::FromDataFolder(c.folder(dir), Log());
    EXPECT_EQ(s.rewardedUnit, engine::AdSettings().rewardedUnit);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find(c.error), std::string::npos);
  }
}

TEST(AdsSettingsTest, EveryDefaultIdentifierPassesItsOwnCheck) {
  engine::AdSettings s;
  std::pair<const char*, std::string> ids[] = {
      {"rewarded_unit", s.rewardedUnit},
      {"interstitial_unit", s.interstitialUnit},
      {"bottom_banner_unit", s.bottomBannerUnit},
      {"bottom_banner_ios_unit", s.bottomBannerIosUnit},
      {"bottom_left_banner_unit", s.bottomLeftBannerUnit},
      {"bottom_left_banner_ios_unit", s.bottomLeftBannerIosUnit},
      {"rectangle_banner_unit", s.rectangleBannerUnit},
      {"rectangle_banner_ios_unit", s.rectangleBannerIosUnit},
      {"native_partner_id", s.nativePartnerId},
      {"native_android_media_id", s.nativeAndroidMediaId},
      {"native_ios_media_id", s.nativeIosMediaId},
      {"native_android_spot_id", s.nativeAndroidSpotId},
      {"native_ios_spot_id", s.nativeIosSpotId},
  };
  // Feeding each default back through Set catches a default that was edited into a form its own
  // key would refuse.
  for (auto& [key, value] : ids) EXPECT_EQ(s.Set(key, value), std::nullopt) << key << "=" << value;
}

}  // namespace

TEST_F(AdsSettingsFileTest, ARuntimeWithABackendOfItsOwnLogsNothingToTheProcessLog) {
  Write("fill=2\ncolour=red\njust a line\nlatency=1\n");
  engine::CountingLogBackend counted;
  Log().UseBackend(&counted);
  engine::LogCapture process;
  engine::AdSettings s = engine::AdSettings::FromDataFolder(dir.string(), Log());
  EXPECT_DOUBLE_EQ(s.latency, 1);
  EXPECT_EQ(counted.Count(engine::LogLevel::Error), 2u);
  EXPECT_EQ(counted.Count(engine::LogLevel::Warning), 1u);
  EXPECT_TRUE(process.Lines().empty());

  // A null backend sends the messages back to the process log. The same three then arrive there,
  // and the counter stays at 3 from the first read.
  Log().UseBackend(nullptr);
  testing_support::ExpectLogError(":1: fill");
  testing_support::ExpectLogError(":3: expected key=value");
  s = engine::AdSettings::FromDataFolder(dir.string(), Log());
  EXPECT_EQ(process.Lines().size(), 3u);
  EXPECT_EQ(counted.Total(), 3u);
}
