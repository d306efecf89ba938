// The recorded plays in tests/app/replays, played back headless from their own start (some were the later
// plays of a session): each must end with the score, the chain and the sequence of play states (with the
// frames they changed on) that were recorded. After a change that alters gameplay on purpose,
// tools/record-replays records them again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/Game.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "support/TempFolder.h"
#include "tests/support/LogGuard.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> RecordedReplays() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(fs::path(SUSHI_SOURCE_DIR) / "tests/app/replays"))
    if (entry.path().extension() == ".replay") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

/// A replay played back on a data folder of its own (not made: a replay writes nothing) inside `folder`.
app::Options ReplayOptions(const fs::path& file, const test_support::TempFolder& folder) {
  app::Options o;
  o.headless = true;
  o.replay = file.string();
  o.dataDir = (folder.Dir() / "replayed").string();
  return o;
}

TEST(ReplayTest, RecordedPlaysGoAsRecorded) {
  std::vector<fs::path> files = RecordedReplays();
  ASSERT_GE(files.size(), 5u);
  std::vector<std::string> stages;
  bool extraGame = false;
  bool interstitial = false;  // the count of plays since the last one came with the play
  bool wrongDrop = false;     // the chain fell back
  test_support::TempFolder folder;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    app::Game game(ReplayOptions(file, folder));
    EXPECT_EQ(game.Run(), 0);
    std::optional<std::string> difference = game.ReplayDifference();
    EXPECT_FALSE(difference) << file.filename().string() << " " << difference.value_or("");
    ASSERT_TRUE(game.ReplayedPlay());
    stages.push_back(game.ReplayedPlay()->stage);
    int chain = 0;
    for (const auto& change : game.ReplayedPlay()->trace) {
      extraGame |= change.value == "ExtraGame";
      interstitial |= change.value == "Interstitial";
      if (change.what != "chain") continue;
      wrongDrop |= std::stoi(change.value) < chain;
      chain = std::stoi(change.value);
    }
  }
  for (const char* stage : {"Stage01", "Stage02", "Stage03"})
    EXPECT_NE(std::find(stages.begin(), stages.end(), stage), stages.end()) << stage;
  EXPECT_TRUE(extraGame);
  EXPECT_TRUE(interstitial);
  EXPECT_TRUE(wrongDrop);
  EXPECT_FALSE(fs::exists(ReplayOptions(files[0], folder).dataDir)) << "a replay writes nothing";
}

TEST(ReplayTest, ChangedInputNamesTheFirstFrameThePlayDiverges) {
  // One drag of the first replay ends somewhere else (positions are in design units).
  fs::path original = RecordedReplays().front();
  std::string error;
  std::optional<engine::Replay> replay = engine::Replay::Load(original.string(), error);
  ASSERT_TRUE(replay) << error;
  long changed = -1;
  for (auto& [frame, input] : replay->inputs)
    if (frame > 300 && !input.touches.empty() && input.touches[0].phase == engine::TouchPhase::Ended) {
      input.touches[0].position = {10, 10};
      changed = frame;
      break;
    }
  ASSERT_GE(changed, 0);
  test_support::TempFolder folder;
  fs::path edited = folder.Dir() / "edited.replay";
  ASSERT_TRUE(replay->Save(edited.string(), error)) << error;
  app::Game game(ReplayOptions(edited, folder));
  EXPECT_EQ(game.Run(), 3);
  std::optional<std::string> difference = game.ReplayDifference();
  ASSERT_TRUE(difference);
  std::string text = *difference;
  ASSERT_NE(text.find("first at frame "), std::string::npos) << text;
  long frame = std::atol(text.c_str() + text.find("first at frame ") + 15);
  EXPECT_GE(frame, changed) << text;
  EXPECT_LT(frame, changed + 120) << text;
}

TEST(ReplayTest, APlayThatLoggedAnErrorLogsItAgainOnReplay) {
  // The second play of a session, on a device whose sound fails at the fifth voice of a two-piece join in
  // that play.
  testing_support::ExpectLogError("the audio device failed to play");
  app::Options o;
  o.headless = true;
  o.autoplay = true;
  o.plays = 2;
  o.seed = 4;
  o.lang = engine::SystemLanguage::English;
  test_support::TempFolder folder;
  o.dataDir = (folder.Dir() / "data").string();
  std::string file;
  std::vector<std::string> recordedErrors;
  {
    app::Game game(o);
    engine::RecordingAudioBackend* audio = game.Rt().Service<engine::AudioService>().Recorder();
    ASSERT_TRUE(audio);
    int plays = 0;
    game.onPlayStart = [&] {
      if (++plays == 2) audio->SetFault(engine::RecordingAudioBackend::Fault{"voice/V02p1.ogg", 5});
    };
    ASSERT_EQ(game.Run(), 0);
    ASSERT_EQ(game.WrittenReplays().size(), 2u);
    file = game.WrittenReplays()[1];
  }
  EXPECT_NE(file.find("-error.replay"), std::string::npos) << file;
  std::string error;
  std::optional<engine::Replay> recorded = engine::Replay::Load(file, error);
  ASSERT_TRUE(recorded) << error;
  for (auto& [key, value] : recorded->notes)
    if (key == "error") recordedErrors.push_back(value);
  ASSERT_EQ(recordedErrors.size(), 1u);
  EXPECT_NE(recordedErrors[0].find("Exception in "), std::string::npos) << recordedErrors[0];

  app::Game replay(ReplayOptions(file, folder));
  EXPECT_EQ(replay.Run(), 0) << replay.ReplayDifference().value_or("");
  ASSERT_TRUE(replay.ReplayedPlay());
  EXPECT_EQ(replay.ReplayedPlay()->errors, recordedErrors) << "the same line on the same frame of the play";
}

TEST(ReplayTest, AdsAnswerAsTheyDidWhateverTheServiceWouldSayNow) {
  // Plays recorded with ads that often fail or do not fill, slowly, and with events that follow one another
  // at once (no sync); played back with a service set never to fill, the recorded answers still reach the
  // play on their frames.
  for (const char* ads :
       {"fill=0.5,fail=0.2,latency=0.7,seed=9", "fill=0.5,fail=0.2,latency=0.7,seed=9,sync=0"}) {
    SCOPED_TRACE(ads);
    app::Options o;
    o.headless = true;
    o.autoplay = true;
    o.plays = 3;
    o.seed = 7;
    o.lang = engine::SystemLanguage::English;
    o.ads = ads;
    test_support::TempFolder folder;
    o.dataDir = (folder.Dir() / "data").string();
    std::vector<std::string> files;
    {
      app::Game game(o);
      ASSERT_EQ(game.Run(), 0);
      files = game.WrittenReplays();
    }
    ASSERT_EQ(files.size(), 3u);
    std::set<std::string> answers;  // the rewarded video's, as the plays got them
    for (const std::string& file : files) {
      SCOPED_TRACE(file);
      std::string error;
      std::optional<engine::Replay> replay = engine::Replay::Load(file, error);
      ASSERT_TRUE(replay) << error;
      for (const auto& event : replay->events)
        if (event.what == "rewarded answer") answers.insert(event.detail.empty() ? "an ad" : event.detail);
      for (auto& [key, value] : replay->settings)
        if (key == "ads") value = "fill=0,latency=0.1,seed=1";
      ASSERT_TRUE(replay->Save(file, error)) << error;
      app::Game played(ReplayOptions(file, folder));
      EXPECT_EQ(played.Run(), 0) << played.ReplayDifference().value_or("");
    }
    EXPECT_EQ(answers, (std::set<std::string>{"an ad", "Network error"}));
  }
}

}  // namespace
