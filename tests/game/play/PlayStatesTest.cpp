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

int LastVoice(engine::Runtime& rt) {
  return GlobalParam::controlSound(rt)->cellDic.at(ControlSound::CellType::Voice)->nowPlay;
}

std::shared_ptr<QuestDataCell> Quest(engine::Runtime& rt, int id) {
  return GlobalParam::questData(rt)->Find(id);
}

StageDataCell& Tsukiji(engine::Runtime& rt) {
  return GlobalParam::stageData(rt)->GetData(StageDataTypes::StageType::Tsukiji);
}

/// Plays one whole play quickly (the debug speed that ends games at once), declining any reward offer and
/// leaving the result with a touch, until the map has been loaded.
void PlayQuickly(PlayWorld& w) {
  w.Debug().gameSpeed = MyDebug::GameSpeed::EndInstantly;
  w.StartPlay();
  ASSERT_TRUE(w.RunUntil("Result", 30)) << w.State();
  const int loads = w.mapLoads;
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
      w.sequence->score->score = c.score;
      w.Enter("Result");
      EXPECT_EQ(w.Text(Text::Quest), english ? c.en : c.jp);
      EXPECT_EQ(LastVoice(w.rt), static_cast<int>(c.voice));
      EXPECT_FALSE(w.machine->GetBool(ControlSequence::kQuest));
    }
}

TEST(PlayResult, SavesTheRecordsAndReportsTheClearedQuestsAtEveryResult) {
  PlayWorld w;
  w.StartPlay();
  w.sequence->score->score = 1234;
  w.Enter("Result");
  EXPECT_EQ(Tsukiji(w.rt).playCount(w.rt.Prefs()), 1);
  EXPECT_EQ(w.rt.Prefs().GetInt(Tsukiji(w.rt).GetPlayerPrefKey(StageDataCell::KeyType::HiScore)), 1234);
  w.sequence->score->score = 1000;
  w.Enter("Result");
  EXPECT_EQ(Tsukiji(w.rt).playCount(w.rt.Prefs()), 2);
  EXPECT_EQ(w.rt.Prefs().GetInt(Tsukiji(w.rt).GetPlayerPrefKey(StageDataCell::KeyType::HiScore)), 1234);

  const auto& events = w.rt.Service<engine::Analytics>().Events();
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
    PlayWorld w;
    w.SetEnglish(true);
    std::shared_ptr<QuestDataCell> quest = Quest(w.rt, 1);
    ASSERT_EQ(quest->score, 5000);
    w.StartPlay(quest);
    w.sequence->score->score = c.score;
    w.Enter("Result");
    EXPECT_EQ(quest->isComplete(w.rt.Prefs()), c.complete);
    EXPECT_EQ(w.machine->GetBool(ControlSequence::kQuest), c.complete);
    EXPECT_EQ(w.Text(Text::Quest), quest->GetResultText(false, w.rt.Prefs()));
    EXPECT_EQ(LastVoice(w.rt), static_cast<int>(c.voice));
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
  w.Seconds(0.1f);
  w.input.Tap(w.OpenPoint());
  w.Frames(1);
  EXPECT_NE(w.State(), "Result");
  w.Frames(2);
  EXPECT_EQ(w.mapLoads, 1);
}

TEST(PlayTouchToExit, AStaleExitDoesNotLeaveTheStateItIsSetIn) {
  PlayWorld w;
  w.StartPlay();
  w.machine->SetTrigger(ControlSequence::kExit);
  w.Enter("Result");
  w.Seconds(0.5f);
  EXPECT_EQ(w.State(), "Result");
}

TEST(PlayTimedGame, RunsForTheStageTimeAndCountsTheWholeSecondsDown) {
  PlayWorld w;
  w.StartPlay();
  ASSERT_TRUE(w.RunUntil("Game"));
  EXPECT_FLOAT_EQ(w.machine->GetFloat(ControlSequence::kGameSpeed), 1.0f / 60);
  EXPECT_EQ(w.Text(Text::Time), "60");
  EXPECT_TRUE(w.sequence->pauseButton->Enabled());
  w.Seconds(1.05f);
  EXPECT_EQ(w.Text(Text::Time), "58");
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
  EXPECT_FLOAT_EQ(w.machine->GetFloat(ControlSequence::kGameSpeed), 1);
  w.Seconds(0.9f);
  EXPECT_EQ(w.State(), "Game");
  w.Seconds(0.2f);
  EXPECT_EQ(w.State(), "Over");
}

TEST(PlayRewardOffer, NotInTheFirstPlayOfTheGameButInTheSecond) {
  PlayWorld w;
  PlayQuickly(w);
  EXPECT_EQ(w.rt.time.timeScale, 1);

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
  w.sequence->rewardFolder->GetUseReward()->playingNow = true;
  ASSERT_TRUE(w.RunUntil("Over", 10));
  EXPECT_FALSE(w.machine->GetBool(ControlSequence::kCheckReward));
}

TEST(PlayRewardOffer, AWatchedVideoGrantsTheExtraTime) {
  PlayWorld w("rewarded_seconds=0.5");
  PlayQuickly(w);
  w.StartPlay();
  ASSERT_TRUE(w.RunUntil("Reward", 10));
  w.Debug().gameSpeed = MyDebug::GameSpeed::None;
  w.MenuButton(Menu::Reward, "Watch").Click();
  EXPECT_TRUE(w.sequence->loadingObj->ActiveSelf());
  auto& ads = w.rt.Service<engine::AdService>();
  for (int i = 0; i < 300 && !ads.IsFullScreenAdShowing(); ++i) w.Frames(1);
  ASSERT_TRUE(ads.IsFullScreenAdShowing());
  for (int i = 0; i < 10 && w.sequence->loadingObj->ActiveSelf(); ++i) w.Frames(1);
  EXPECT_FALSE(w.sequence->loadingObj->ActiveSelf());
  w.Seconds(0.6f);
  EXPECT_EQ(w.State(), "Reward");
  ASSERT_TRUE(ads.ClickClose());
  w.Frames(3);
  EXPECT_EQ(w.State(), "ExtraReadyGo");
  EXPECT_TRUE(w.machine->GetBool(ControlSequence::kRewardSuccess));
  EXPECT_EQ(w.rt.time.timeScale, 1);
  EXPECT_FALSE(w.MenuOpen(Menu::Reward));
  EXPECT_FLOAT_EQ(w.machine->GetFloat(ControlSequence::kExtraGameSpeed), 0.1f);

  // The time text fills up to the extra seconds, which the extra game then counts down.
  w.Seconds(0.8f);
  const int shown = std::stoi(w.Text(Text::Time));
  EXPECT_GT(shown, 0);
  EXPECT_LT(shown, 10);
  ASSERT_TRUE(w.RunUntil("ExtraGo", 2));
  EXPECT_EQ(w.Text(Text::Time), "10");
  ASSERT_TRUE(w.RunUntil("ExtraGame", 2));
  EXPECT_TRUE(w.sequence->pauseButton->Enabled());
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
  ASSERT_TRUE(ads.ClickClose());
  w.Frames(3);
  EXPECT_EQ(w.State(), "Over");
  EXPECT_FALSE(w.machine->GetBool(ControlSequence::kRewardSuccess));
  EXPECT_EQ(w.rt.time.timeScale, 1);
}

TEST(PlayRewardOffer, TheBackKeyUnderTheVideoClosesItAndReachesNothingBehind) {
  PlayWorld w("rewarded_seconds=5");
  PlayQuickly(w);
  w.StartPlay();
  ASSERT_TRUE(w.RunUntil("Reward", 10));
  w.MenuButton(Menu::Reward, "Watch").Click();
  auto& ads = w.rt.Service<engine::AdService>();
  for (int i = 0; i < 300 && !ads.IsFullScreenAdShowing(); ++i) w.Frames(1);
  ASSERT_TRUE(ads.IsFullScreenAdShowing());
  w.Frames(2);

  // Behind the video the offer is still open; the key closes the video, not the offer.
  w.input.PressKey(engine::KeyCode::Escape);
  EXPECT_FALSE(ads.IsFullScreenAdShowing());
  w.Frames(3);
  EXPECT_EQ(w.State(), "Over");
  EXPECT_FALSE(w.machine->GetBool("RewardSuccess"));
  // The result then stays until the player leaves it.
  ASSERT_TRUE(w.RunUntil("Result", 10));
  w.Seconds(3);
  EXPECT_EQ(w.State(), "Result");
}

TEST(PlayRewardOffer, DecliningWhileTheVideoIsAskedForWithdrawsIt) {
  PlayWorld w("latency=1,rewarded_seconds=1");
  PlayQuickly(w);
  w.StartPlay();
  ASSERT_TRUE(w.RunUntil("Reward", 10));
  w.MenuButton(Menu::Reward, "Watch").Click();
  w.Frames(5);
  ASSERT_TRUE(w.sequence->loadingObj->ActiveSelf()) << "the video is being asked for";
  // The loading indicator covers the offer's buttons; the back key declines.
  w.input.PressKey(engine::KeyCode::Escape);
  w.Frames(1);
  EXPECT_EQ(w.State(), "Over");
  EXPECT_FALSE(w.sequence->loadingObj->ActiveSelf());
  EXPECT_TRUE(w.sequence->rewardFolder->IsEnableUseReward()) << "no video in progress";

  // The answer comes after the play has moved on: no video, and the result stays.
  auto& ads = w.rt.Service<engine::AdService>();
  bool videoShown = false;
  for (int i = 0; i < 4 * 60; ++i) {
    w.Frames(1);
    videoShown = videoShown || ads.IsFullScreenAdShowing();
  }
  EXPECT_FALSE(videoShown);
  EXPECT_EQ(w.State(), "Result");
}

TEST(PlayInterstitial, TheBackKeyClosesItOnlyOnceItMayBeClosed) {
  PlayWorld w("interstitial_seconds=1");
  GlobalParam::playerMisc(w.rt)->interstitialCount = 2;
  w.Debug().gameSpeed = MyDebug::GameSpeed::EndInstantly;
  w.StartPlay();
  ASSERT_TRUE(w.RunUntil("Result", 30));
  w.Seconds(0.2f);
  w.input.Tap(w.OpenPoint());
  w.Frames(2);
  auto& ads = w.rt.Service<engine::AdService>();
  ASSERT_TRUE(ads.IsFullScreenAdShowing());
  w.input.PressKey(engine::KeyCode::Escape);
  EXPECT_TRUE(ads.IsFullScreenAdShowing()) << "not before its countdown";
  for (int i = 0; i < 120 && !ads.CanClose(); ++i) w.Frames(1);
  w.input.PressKey(engine::KeyCode::Escape);
  EXPECT_FALSE(ads.IsFullScreenAdShowing());
  for (int i = 0; i < 10 && w.mapLoads == 0; ++i) w.Frames(1);
  EXPECT_EQ(w.mapLoads, 1);
}

TEST(PlayInterstitial, ShownWhenThePlaysSinceTheLastOneReachTheMaximum) {
  struct Case {
    int countBefore;
    bool shown;
  };
  for (const Case& c : {Case{0, false}, Case{1, false}, Case{2, true}, Case{5, true}}) {
    SCOPED_TRACE(c.countBefore);
    PlayWorld w("interstitial_seconds=0.5");
    PlayerMisc& misc = *GlobalParam::playerMisc(w.rt);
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
    EXPECT_EQ(w.sequence ? w.sequence->hideAllObj->ActiveSelf() : false, c.shown);
    EXPECT_EQ(misc.interstitialCount, c.shown ? 0 : c.countBefore + 1);
    EXPECT_EQ(w.mapLoads, c.shown ? 0 : 1);
    if (!c.shown) continue;
    w.Seconds(1);
    EXPECT_EQ(w.mapLoads, 0);  // the map waits behind the ad
    for (int i = 0; i < 120 && !ads.CanClose(); ++i) w.Frames(1);
    ASSERT_TRUE(ads.ClickClose());
    w.Frames(4);
    EXPECT_EQ(w.mapLoads, 1);
    EXPECT_TRUE(w.rt.scenes.PendingNames().empty());
  }
}

TEST(PlayPause, APlayAbandonedFromThePauseMenuSavesNothing) {
  PlayWorld w;
  w.StartPlay(Quest(w.rt, 1));
  ASSERT_TRUE(w.RunUntil("Game"));
  w.sequence->score->score = 99999;
  w.sequence->pauseButton->Click();
  EXPECT_TRUE(w.MenuOpen(Menu::Pause));
  EXPECT_EQ(w.rt.time.timeScale, 0);
  w.MenuButton(Menu::Pause, "BackToMap").Click();
  EXPECT_EQ(w.rt.time.timeScale, 1);
  w.Frames(2);
  EXPECT_EQ(w.mapLoads, 1);
  EXPECT_EQ(Tsukiji(w.rt).playCount(w.rt.Prefs()), 0);
  EXPECT_EQ(w.rt.Prefs().GetInt(Tsukiji(w.rt).GetPlayerPrefKey(StageDataCell::KeyType::HiScore)), 0);
  EXPECT_FALSE(Quest(w.rt, 1)->isComplete(w.rt.Prefs()));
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
  w.Seconds(0.5f);
  // The ready message has gone by itself; the go message is the only one left.
  ASSERT_EQ(folder.ChildCount(), 1);
  EXPECT_NE(folder.GetChild(0)->GetComponent<AnimationMessage>(), ready);
  ASSERT_TRUE(w.RunUntil("Game"));
  w.Seconds(0.5f);
  EXPECT_EQ(folder.ChildCount(), 0);
}

}  // namespace
}  // namespace play_flow_test
