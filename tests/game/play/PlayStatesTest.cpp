/*
 * Drives whole plays through the state machine, from the ready message to the return to the map,
 * and checks what each state leaves behind: texts, voices, saved records, analytics events, ads
 * and time scale. Each test builds its own PlayWorld and starts a play in it, then either lets
 * frames run until a named state is reached or enters the state directly to test its entry alone.
 * Results are read back through the sequence, the machine's parameters and the shared game data.
 * Tests about the reward offer first finish one quick play in the same world, because the first
 * play makes no offer.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "engine/Analytics.h"
#include "engine/ads/AdPanel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/world/SpriteLibrary.h"
#include "game/ads/AdsRewardBase.h"
#include "game/ads/FolderReward.h"
#include "game/core/PlayerMisc.h"
#include "game/data/QuestDataCell.h"
#include "game/data/StageDataCell.h"
#include "game/play/AnimationMessage.h"
#include "game/play/PlayWorld.h"
#include "game/sound/ControlSound.h"
#include "game/sound/ControlSoundCell.h"

namespace play_flow_test {
namespace {

using Text = ControlSequence::TextType;
using Menu = ControlSequence::MenuType;
using Voice = ControlSound::VoiceType;

// The voice cell keeps the number of the voice it plays, so callers cast their VoiceType to int to
// compare.
int LastVoice() { return GlobalParam::controlSound()->cellDic.at(ControlSound::CellType::Voice)->nowPlay; }

std::shared_ptr<QuestDataCell> Quest(int id) { return GlobalParam::questData()->Find(id); }

// Returns a reference to the stage's own data, so a play count read after a result includes that
// result.
StageDataCell& Tsukiji() { return GlobalParam::stageData()->GetData(StageDataTypes::StageType::Tsukiji); }

/// Plays one whole play quickly (the debug speed that ends games at once), declining any reward offer and
/// leaving the result with a touch, until the map has been loaded.
void PlayQuickly(PlayWorld& w) {
  // Set before the play starts, and it stays set in this world: a later StartPlay also ends its
  // game quickly unless the test changes it. A failed ASSERT in here returns from this helper
  // only, not from the calling test.
  w.Debug().gameSpeed = MyDebug::GameSpeed::EndInstantly;
  w.StartPlay();
  ASSERT_TRUE(w.RunUntil("Result", 30)) << w.State();
  // Counted before the touch, so that the wait below looks for one more load however many plays
  // this world has already had.
  const int loads = w.mapLoads;
  // The result ignores a touch in its first tenth of a second, so the tap has to come later than
  // that.
  w.Seconds(0.3f);
  w.input.Tap(w.OpenPoint());
  for (int i = 0; i < 600 && w.mapLoads == loads; ++i) w.Frames(1);
  ASSERT_EQ(w.mapLoads, loads + 1);
}

TEST(PlayResult, RatesTheScoreAtEachThresholdInBothLanguages) {
  struct Case {
    int score;
    const char* en;
    const char* jp;
    Voice voice;
  };
  // Scores on both sides of a limit show that the limit itself belongs to the higher rating: 9999
  // is still GOOD, 10000 is VERY GOOD, and 199999 and 200000 part the two highest.
  const Case cases[] = {
      {0, "GOOD!", "しょぺ…", Voice::V09p2},
      {9999, "GOOD!", "しょぺ…", Voice::V09p2},
      {10000, "VERY GOOD!", "いいね！", Voice::V16p2},
      {49999, "VERY GOOD!", "いいね！", Voice::V16p2},
      {50000, "GREAT!", "しゅごい！", Voice::V14p2},
      {100000, "EXCELLENT!", "しゃいこう！", Voice::V21p2},
      {199999, "EXCELLENT!", "しゃいこう！", Voice::V21p2},
      {200000, "FANTASTIC!", "しゅばりゃしい！", Voice::V20p1},
  };
  PlayWorld w;
  w.StartPlay();
  for (bool english : {true, false})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.score) + (english ? " en" : " ja"));
      w.SetEnglish(english);
      // The score is written directly and Result entered anew, since text and voice are chosen on
      // entry. One play therefore serves all cases in both languages.
      w.sequence->score->score = c.score;
      w.Enter("Result");
      EXPECT_EQ(w.Text(Text::Quest), english ? c.en : c.jp);
      EXPECT_EQ(LastVoice(), static_cast<int>(c.voice));
      EXPECT_FALSE(w.machine->GetBool("Quest"));
    }
}

TEST(PlayResult, SavesTheRecordsAndReportsTheClearedQuestsAtEveryResult) {
  PlayWorld w;
  w.StartPlay();
  w.sequence->score->score = 1234;
  w.Enter("Result");
  EXPECT_EQ(Tsukiji().playCount(), 1);
  EXPECT_EQ(w.rt.Prefs().GetInt(Tsukiji().GetPlayerPrefKey(StageDataCell::KeyType::HiScore)), 1234);
  // A lower score the second time: the play count still rises to 2, while the stored high score
  // must stay at 1234.
  w.sequence->score->score = 1000;
  w.Enter("Result");
  EXPECT_EQ(Tsukiji().playCount(), 2);
  EXPECT_EQ(w.rt.Prefs().GetInt(Tsukiji().GetPlayerPrefKey(StageDataCell::KeyType::HiScore)), 1234);

  const auto& events = w.rt.Service<engine::Analytics>().Events();
  // One event for each entry into Result, sent even though no quest was cleared, with the number
  // 0.
  ASSERT_EQ(events.size(), 2u);
  for (const auto& e : events) {
    EXPECT_EQ(e.name, "Play Data");
    ASSERT_EQ(e.values.size(), 1u);
    EXPECT_EQ(std::get<int>(e.values.at("Clear Quest")), 0);
  }
}

TEST(PlayResult, AQuestIsCompletedOnlyWhenItsTargetIsReached) {
  struct Case {
    int score;
    bool complete;
    Voice voice;
  };
  for (const Case& c : {Case{4999, false, Voice::V06p1}, Case{5000, true, Voice::V36p2}}) {
    SCOPED_TRACE(c.score);
    // A fresh world for each case, so that neither the completed quest nor the events of one case
    // reach the next and exactly one event is expected.
    PlayWorld w;
    w.SetEnglish(true);
    std::shared_ptr<QuestDataCell> quest = Quest(1);
    // The cases lie one point below the target and right on it. Should the quest's data change,
    // the test stops here instead of failing in a puzzling way further down.
    ASSERT_EQ(quest->score, 5000);
    w.StartPlay(quest);
    w.sequence->score->score = c.score;
    w.Enter("Result");
    EXPECT_EQ(quest->isComplete(), c.complete);
    EXPECT_EQ(w.machine->GetBool("Quest"), c.complete);
    EXPECT_EQ(w.Text(Text::Quest), quest->GetResultText());
    EXPECT_EQ(LastVoice(), static_cast<int>(c.voice));
    const auto& events = w.rt.Service<engine::Analytics>().Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(std::get<int>(events[0].values.at("Clear Quest")), c.complete ? 1 : 0);
  }
}

TEST(PlayTouchToExit, ATouchWithinTheFirstTenthOfASecondDoesNotLeave) {
  PlayWorld w;
  w.StartPlay();
  w.Enter("Result");
  w.input.Tap(w.OpenPoint());  // lifted 2 frames after entry
  w.Frames(2);
  EXPECT_EQ(w.State(), "Result");
  // Together with the frames already run, this takes the state past its first tenth of a second,
  // so the same tap now counts.
  w.Seconds(0.1f);
  w.input.Tap(w.OpenPoint());
  w.Frames(1);
  EXPECT_NE(w.State(), "Result");
  // The map is loaded a little after the state is left. A count of exactly 1 also shows that the
  // early tap started no load of its own.
  w.Frames(2);
  EXPECT_EQ(w.mapLoads, 1);
}

TEST(PlayTouchToExit, AStaleExitDoesNotLeaveTheStateItIsSetIn) {
  PlayWorld w;
  w.StartPlay();
  // The trigger is raised before Result is entered and no touch follows, so only this leftover
  // could make the state end during the half second.
  w.machine->SetTrigger("Exit");
  w.Enter("Result");
  w.Seconds(0.5f);
  EXPECT_EQ(w.State(), "Result");
}

TEST(PlayTimedGame, RunsForTheStageTimeAndCountsTheWholeSecondsDown) {
  PlayWorld w;
  w.StartPlay();
  ASSERT_TRUE(w.RunUntil("Game"));
  // The motion takes one second at speed 1, so a speed of 1/60 stretches it over the stage's 60
  // seconds.
  EXPECT_FLOAT_EQ(w.machine->GetFloat("GameSpeed"), 1.0f / 60);
  EXPECT_EQ(w.Text(Text::Time), "60");
  EXPECT_TRUE(w.sequence->pauseButton->Enabled());
  // The text drops the fraction: after 1.05 seconds 58.95 remain, shown as 58.
  w.Seconds(1.05f);
  EXPECT_EQ(w.Text(Text::Time), "58");
  // 59.45 seconds have now passed. The 0.55 left read as 0 though the game is still on, and the
  // next 0.6 carry it past 60.
  w.Seconds(58.4f);
  EXPECT_EQ(w.State(), "Game");
  EXPECT_EQ(w.Text(Text::Time), "0");
  w.Seconds(0.6f);
  EXPECT_NE(w.State(), "Game");
  EXPECT_FALSE(w.sequence->pauseButton->Enabled());
}

TEST(PlayTimedGame, EndInstantlyLastsOneRunOfTheMotion) {
  PlayWorld w;
  w.Debug().gameSpeed = MyDebug::GameSpeed::EndInstantly;
  w.StartPlay();
  ASSERT_TRUE(w.RunUntil("Game"));
  EXPECT_FLOAT_EQ(w.machine->GetFloat("GameSpeed"), 1);
  // Checked on both sides of the one second that a run takes at speed 1: still in the game at 0.9,
  // over at 1.1.
  w.Seconds(0.9f);
  EXPECT_EQ(w.State(), "Game");
  w.Seconds(0.2f);
  EXPECT_EQ(w.State(), "Over");
}

TEST(PlayRewardOffer, NotInTheFirstPlayOfTheGameButInTheSecond) {
  PlayWorld w;
  PlayQuickly(w);
  EXPECT_EQ(w.rt.time.timeScale, 1);

  // The debug speed from the quick play still holds, so this second play soon reaches the end of
  // its game, where the offer is made.
  w.StartPlay();
  ASSERT_TRUE(w.RunUntil("Reward", 10)) << w.State();
  EXPECT_TRUE(w.MenuOpen(Menu::Reward));
  EXPECT_EQ(w.rt.time.timeScale, 0);
  EXPECT_FALSE(w.sequence->pauseButton->Enabled());
  // Declining leads on without the reward, though game time stands still.
  w.MenuButton(Menu::Reward, "Decline").Click();
  w.Frames(1);
  EXPECT_EQ(w.State(), "Over");
  EXPECT_FALSE(w.MenuOpen(Menu::Reward));
  EXPECT_EQ(w.rt.time.timeScale, 1);
}

TEST(PlayRewardOffer, NotWhileARewardedVideoIsInProgress) {
  PlayWorld w;
  PlayQuickly(w);
  w.StartPlay();
  // Set while the game has yet to end, because the offer is decided after it. The play then goes
  // to Over with CheckReward false.
  w.sequence->rewardFolder->GetUseReward()->playingNow = true;
  ASSERT_TRUE(w.RunUntil("Over", 10));
  EXPECT_FALSE(w.machine->GetBool("CheckReward"));
}

TEST(PlayRewardOffer, AWatchedVideoGrantsTheExtraTime) {
  PlayWorld w("rewarded_seconds=0.5");
  PlayQuickly(w);
  w.StartPlay();
  ASSERT_TRUE(w.RunUntil("Reward", 10));
  // The quick speed has done its work. It is taken back before the extra game starts, so that this
  // one runs for its real length.
  w.Debug().gameSpeed = MyDebug::GameSpeed::None;
  w.MenuButton(Menu::Reward, "Watch").Click();
  EXPECT_TRUE(w.sequence->loadingObj->ActiveSelf());
  auto& ads = w.rt.Service<engine::AdService>();
  // The ad appears some frames after the click, so the wait is bounded: if it never shows, the
  // ASSERT below fails instead of the loop running on.
  for (int i = 0; i < 300 && !ads.IsFullScreenAdShowing(); ++i) w.Frames(1);
  ASSERT_TRUE(ads.IsFullScreenAdShowing());
  for (int i = 0; i < 10 && w.sequence->loadingObj->ActiveSelf(); ++i) w.Frames(1);
  EXPECT_FALSE(w.sequence->loadingObj->ActiveSelf());
  // Longer than the 0.5 seconds after which the video earns its reward. The state must still hold,
  // since the play moves on only once the ad is closed.
  w.Seconds(0.6f);
  EXPECT_EQ(w.State(), "Reward");
  ASSERT_TRUE(ads.ClickClose());
  w.Frames(3);
  EXPECT_EQ(w.State(), "ExtraReadyGo");
  EXPECT_TRUE(w.machine->GetBool("RewardSuccess"));
  EXPECT_EQ(w.rt.time.timeScale, 1);
  EXPECT_FALSE(w.MenuOpen(Menu::Reward));
  // A speed of 0.1 makes the one-second motion last the 10 extra seconds.
  EXPECT_FLOAT_EQ(w.machine->GetFloat("ExtraGameSpeed"), 0.1f);

  // The time text fills up to the extra seconds, which the extra game then counts down.
  w.Seconds(0.8f);
  const int shown = std::stoi(w.Text(Text::Time));
  EXPECT_GT(shown, 0);
  EXPECT_LT(shown, 10);
  ASSERT_TRUE(w.RunUntil("ExtraGo", 2));
  EXPECT_EQ(w.Text(Text::Time), "10");
  ASSERT_TRUE(w.RunUntil("ExtraGame", 2));
  EXPECT_TRUE(w.sequence->pauseButton->Enabled());
  // 4.95 of the 10 seconds remain, shown as 4.
  w.Seconds(5.05f);
  EXPECT_EQ(w.Text(Text::Time), "4");
  ASSERT_TRUE(w.RunUntil("Over", 6));
}

TEST(PlayRewardOffer, AVideoClosedBeforeItsRewardGivesNoExtraTime) {
  PlayWorld w("rewarded_seconds=5");
  PlayQuickly(w);
  w.StartPlay();
  ASSERT_TRUE(w.RunUntil("Reward", 10));
  w.MenuButton(Menu::Reward, "Watch").Click();
  auto& ads = w.rt.Service<engine::AdService>();
  for (int i = 0; i < 300 && !ads.IsFullScreenAdShowing(); ++i) w.Frames(1);
  // Closed as soon as it shows, well before the 5 seconds the reward takes. The play leaves the
  // offer for Over, and game time has to run again as after a granted reward.
  ASSERT_TRUE(ads.ClickClose());
  w.Frames(3);
  EXPECT_EQ(w.State(), "Over");
  EXPECT_FALSE(w.machine->GetBool("RewardSuccess"));
  EXPECT_EQ(w.rt.time.timeScale, 1);
}

TEST(PlayInterstitial, ShownWhenThePlaysSinceTheLastOneReachTheMaximum) {
  struct Case {
    int countBefore;
    bool shown;
  };
  // Reaching Result adds one before the exit compares the count with the maximum of 3: a count of
  // 1 becomes 2 and shows nothing, 2 becomes 3 and shows the ad. Starting from 5 gives 6, so a
  // count beyond the maximum must work too.
  for (const Case& c : {Case{0, false}, Case{1, false}, Case{2, true}, Case{5, true}}) {
    SCOPED_TRACE(c.countBefore);
    PlayWorld w("interstitial_seconds=0.5");
    PlayerMisc& misc = *GlobalParam::playerMisc();
    ASSERT_EQ(misc.interstitialMax, 3);
    misc.interstitialCount = c.countBefore;
    w.Debug().gameSpeed = MyDebug::GameSpeed::EndInstantly;
    w.StartPlay();
    ASSERT_TRUE(w.RunUntil("Result", 30));
    EXPECT_EQ(misc.interstitialCount, c.countBefore + 1);
    w.Seconds(0.2f);
    w.input.Tap(w.OpenPoint());
    w.Frames(2);
    auto& ads = w.rt.Service<engine::AdService>();
    EXPECT_EQ(ads.IsFullScreenAdShowing(), c.shown);
    // Without an ad the play may already have given way to the map, leaving no sequence to ask;
    // that counts as not hidden.
    EXPECT_EQ(w.sequence ? w.sequence->hideAllObj->ActiveSelf() : false, c.shown);
    // Showing the ad starts the count again from 0; otherwise it keeps the play just added.
    EXPECT_EQ(misc.interstitialCount, c.shown ? 0 : c.countBefore + 1);
    EXPECT_EQ(w.mapLoads, c.shown ? 0 : 1);
    if (!c.shown) continue;
    w.Seconds(1);
    EXPECT_EQ(w.mapLoads, 0);  // the map waits behind the ad
    // The ad cannot be closed at once, so frames run until it allows it, 120 at most.
    for (int i = 0; i < 120 && !ads.CanClose(); ++i) w.Frames(1);
    ASSERT_TRUE(ads.ClickClose());
    w.Frames(4);
    EXPECT_EQ(w.mapLoads, 1);
    // No scene may be left waiting to load once the map is there.
    EXPECT_TRUE(w.rt.scenes.PendingNames().empty());
  }
}

TEST(PlayPause, APlayAbandonedFromThePauseMenuSavesNothing) {
  PlayWorld w;
  w.StartPlay(Quest(1));
  ASSERT_TRUE(w.RunUntil("Game"));
  // High enough to set a record and to pass the quest's target, so anything saved on the way out
  // would show in the checks below.
  w.sequence->score->score = 99999;
  w.sequence->pauseButton->Click();
  EXPECT_TRUE(w.MenuOpen(Menu::Pause));
  EXPECT_EQ(w.rt.time.timeScale, 0);
  w.MenuButton(Menu::Pause, "BackToMap").Click();
  EXPECT_EQ(w.rt.time.timeScale, 1);
  // Records, quest and analytics are handled on entering Result, which this way out passes by: the
  // map loads, yet the play count and high score stay 0.
  w.Frames(2);
  EXPECT_EQ(w.mapLoads, 1);
  EXPECT_EQ(Tsukiji().playCount(), 0);
  EXPECT_EQ(w.rt.Prefs().GetInt(Tsukiji().GetPlayerPrefKey(StageDataCell::KeyType::HiScore)), 0);
  EXPECT_FALSE(Quest(1)->isComplete());
  EXPECT_TRUE(w.rt.Service<engine::Analytics>().Events().empty());
}

TEST(PlayMessages, EachMessageStateShowsItsPictureUntilItEnds) {
  PlayWorld w;
  w.SetEnglish(true);
  w.StartPlay();
  engine::SceneObject& folder = w.sequence->canvasMessageFolder->Object();
  ASSERT_EQ(folder.ChildCount(), 1);
  auto* ready = folder.GetChild(0)->GetComponent<AnimationMessage>();
  EXPECT_EQ(ready->image->sprite, w.rt.Service<engine::SpriteLibrary>().Get("msg_Ready_en"));
  ASSERT_TRUE(w.RunUntil("Go"));
  // Time for the earlier message to finish its own motion and remove itself, as the change of
  // state alone need not clear it at once.
  w.Seconds(0.5f);
  // The ready message has gone by itself; the go message is the only one left.
  ASSERT_EQ(folder.ChildCount(), 1);
  // The first message's pointer is used here just as an address to compare, since its object is
  // expected to be gone.
  EXPECT_NE(folder.GetChild(0)->GetComponent<AnimationMessage>(), ready);
  ASSERT_TRUE(w.RunUntil("Game"));
  w.Seconds(0.5f);
  EXPECT_EQ(folder.ChildCount(), 0);
}

}  // namespace
}  // namespace play_flow_test
