// The map's set-up from the saved progress, its back key and its resume panel.
#include <gtest/gtest.h>

#include "engine/ads/AdService.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichTextLabel.h"
#include "game/ads/AdsFolder.h"
#include "game/ads/AdsResume.h"
#include "game/ads/GoogleMobileAdsBanner.h"
#include "game/map/MapWorld.h"

namespace {

using map_test::MapWorld;

// Comparison and printing let a whole button state be checked in one EXPECT_EQ, with failures
// reading like "shown locked".
struct Shown {
  bool active, open;
  friend bool operator==(const Shown&, const Shown&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Shown& s) {
    return os << (s.active ? "shown" : "hidden") << (s.open ? " open" : " locked");
  }
};

// What the player sees of a button: whether it is there, and whether it shows its stage or its lock.
Shown Look(MapButton& b) {
  bool active = b.Object().ActiveInHierarchy();
  bool open = MapWorld::Control(b).interactable;
  // Only stage buttons carry a stage cell. Their picture and name are enabled when open and the
  // lock text when not, so exactly one of the two looks is on. The collection button has no lock
  // to show.
  if (b.stageCell) {
    EXPECT_EQ(b.sushiImage->Enabled(), open) << b.stageName;
    EXPECT_EQ(b.textImage->Enabled(), open) << b.stageName;
    EXPECT_EQ(b.hiddenText->Enabled(), !open) << b.stageName;
  }
  if (b.textImage) {
    // ActiveSelf reads the label's own flag, so the label has to be switched together with its
    // button and not just vanish with a parent.
    EXPECT_EQ(b.textImage->Object().ActiveSelf(), active) << b.stageName << " label";
  }
  return {active, open};
}

// Two independent sources are combined: finished plays decide whether the further buttons are
// there, and completed quests decide whether a stage is open. That is why a hidden Stage02 can
// already be open in the second row.
TEST(MainMapTest, WhichButtonsShowFollowsPlaysAndUnlockingQuests) {
  struct Row {
    const char* progress;
    int plays;
    int questsDone;
    Shown stage1, stage2, stage3, collection;
  } rows[] = {
      {"fresh store", 0, 0, {true, true}, {false, false}, {false, false}, {false, true}},
      // Even a completed unlock shows nothing more before the first finished play.
      {"quests saved but no play", 0, 2, {true, true}, {false, true}, {false, false}, {false, true}},
      {"one finished play", 1, 0, {true, true}, {true, false}, {true, false}, {true, true}},
      {"Hokkaido unlocked", 1, 2, {true, true}, {true, true}, {true, false}, {true, true}},
      {"everything", 3, 10, {true, true}, {true, true}, {true, true}, {true, true}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.progress);
    // Each row gets its own world, so progress saved for one row cannot leak into the next.
    // Progress must be stored before LoadMap, because the map reads it while it is set up.
    MapWorld world;
    world.SetPlays(1, row.plays);
    world.CompleteQuests(row.questsDone);
    world.LoadMap();
    EXPECT_EQ(Look(world.Button("Stage01")), row.stage1);
    EXPECT_EQ(Look(world.Button("Stage02")), row.stage2);
    EXPECT_EQ(Look(world.Button("Stage03")), row.stage3);
    EXPECT_EQ(Look(world.Button("Collection")), row.collection);
  }
}

TEST(MainMapTest, FreshStoreOffersNoQuestDialogThoughTheTableHasQuests) {
  MapWorld world;
  world.LoadMap();
  // Makes sure that a next quest exists. Otherwise the missing dialog could simply come from an
  // empty table.
  ASSERT_TRUE(GlobalParam::questData(world.rt)->GetNextQuest());
  EXPECT_TRUE(world.Dialogs().empty());
  EXPECT_FALSE(world.Button("Stage01").questDialog);
}

// CompleteQuests(n) marks quests 1 to n, so the next one is n + 1. With one done it is quest 2,
// whose dialog stands at Stage01, where it is played, although it opens Stage02.
TEST(MainMapTest, TheDialogStandsAtTheQuestsStageNotAtTheStageItUnlocks) {
  struct Row {
    int questsDone;
    int quest;       // the next quest
    const char* at;  // the button that carries its dialog; none when all are complete
  } rows[] = {
      {0, 1, "Stage01"}, {1, 2, "Stage01"},  // plays on Tsukiji, unlocks Hokkaido
      {2, 3, "Stage02"}, {5, 6, "Stage02"},  // plays on Hokkaido, unlocks Okinawa
      {6, 7, "Stage03"}, {10, 0, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("quests done: " + std::to_string(row.questsDone));
    MapWorld world;
    world.SetPlays(1, 1);
    world.CompleteQuests(row.questsDone);
    world.LoadMap();
    std::vector<QuestDialog*> dialogs = world.Dialogs();
    // After the tenth quest no next one is left, so the map creates no dialog at all.
    if (!row.at) {
      EXPECT_TRUE(dialogs.empty());
      continue;
    }
    ASSERT_EQ(dialogs.size(), 1u);
    QuestDialog& dialog = *dialogs[0];
    EXPECT_EQ(dialog.questCell->id, row.quest);
    // Dialog and button refer to each other, and both directions are checked, since either one can
    // start the opening or closing.
    EXPECT_EQ(dialog.mapButton.Get(), &world.Button(row.at));
    EXPECT_EQ(world.Button(row.at).questDialog.Get(), &dialog);
    for (const char* other : {"Stage01", "Stage02", "Stage03", "Collection"})
      if (std::string(other) != row.at) {
        EXPECT_FALSE(world.Button(other).questDialog) << other;
      }
    EXPECT_EQ(world.Button(row.at).mainMap, world.map);
  }
}

// In Japanese the label is set to full size with no extra line spacing. In English the scale of
// 0.8 from the scene stays, so changing the scene affects only that language.
TEST(MainMapTest, StageNamesFollowTheLanguage) {
  MapWorld japanese;
  japanese.LoadMap();
  engine::RichTextLabel& ja = *japanese.Button("Stage01").textImage;
  EXPECT_EQ(ja.text, "築地");
  EXPECT_EQ(ja.lineSpacing, 0);
  EXPECT_EQ(ja.Object().transform.LocalScale(), glm::vec3(1, 1, 0));

  MapWorld english;
  // The language has to be set before the map loads, because the labels get their texts during
  // set-up.
  english.SetEnglish();
  english.LoadMap();
  engine::RichTextLabel& en = *english.Button("Stage01").textImage;
  EXPECT_EQ(en.text, "TSUKIJI");
  EXPECT_EQ(en.Object().transform.LocalScale(), glm::vec3(0.8f, 0.8f, 1)) << "as the scene has it";
}

// One key has two meanings, depending on whether a dialog is open. The first press only closes the
// dialog, and the second, with nothing open, asks the app to quit.
TEST(MainMapTest, BackKeyClosesTheOpenDialogAndReenablesEveryButtonThenQuits) {
  MapWorld world;
  world.SetPlays(1, 1);
  world.CompleteQuests(2);  // the next quest plays on Hokkaido, which is open
  world.LoadMap();
  MapButton& hokkaido = world.Button("Stage02");
  ASSERT_TRUE(hokkaido.questDialog);
  world.Choose("Stage02");
  ASSERT_TRUE(hokkaido.questDialog->isDialog());
  for (const char* name : {"Stage01", "Stage02", "Collection"})
    EXPECT_FALSE(MapWorld::Control(world.Button(name)).Enabled())
        << name << " is off while the dialog is open";

  world.input.PressKey(engine::KeyCode::Escape);
  EXPECT_FALSE(hokkaido.questDialog->isDialog());
  EXPECT_FALSE(world.rt.app.QuitRequested());
  for (const char* name : {"Stage01", "Stage02", "Collection"})
    EXPECT_TRUE(MapWorld::Control(world.Button(name)).Enabled()) << name;
  // Enabled and interactable are separate switches. Closing the dialog turns the first back on for
  // the buttons and must not open a stage by touching the second.
  EXPECT_FALSE(MapWorld::Control(world.Button("Stage03")).interactable) << "the locked stage stays locked";
  // The state machine needs frames to get back to Idle, whereas the controls are enabled as soon
  // as the key is handled.
  world.Frames(2);
  EXPECT_TRUE(MapWorld::Machine(hokkaido).IsInState("Idle")) << "the buttons start again at idle";

  world.input.PressKey(engine::KeyCode::Escape);
  EXPECT_TRUE(world.rt.app.QuitRequested());
}

TEST(MainMapTest, BackKeyWithoutADialogQuits) {
  MapWorld world;
  world.LoadMap();
  world.input.PressKey(engine::KeyCode::Escape);
  EXPECT_TRUE(world.rt.app.QuitRequested());
}

TEST(MainMapTest, TheResumePanelShowsOnResumeUntilAStageStartsLoading) {
  MapWorld world;
  world.SetPlays(1, 1);
  // With all quests done no dialog stands at Stage01, so choosing it further down starts loading
  // straight away.
  world.CompleteQuests(10);
  world.LoadMap();
  AdsResume& panel = *world.map->adsResume;
  // The panel depends on a loaded rectangle banner, so without this the later checks would fail
  // for another reason.
  ASSERT_TRUE(GlobalParam::ads(world.rt)->rectangleBanner->IsLoadDone());

  world.rt.NotifyApplicationPause(true);
  EXPECT_FALSE(panel.Object().ActiveSelf()) << "pausing never shows it";
  world.rt.NotifyApplicationPause(false);
  EXPECT_TRUE(panel.Object().ActiveSelf());
  // The two banners take turns: the rectangle is visible while the panel is up, and the bottom one
  // returns when it closes.
  EXPECT_TRUE(GlobalParam::ads(world.rt)->rectangleBanner->Banner()->IsVisible());
  EXPECT_FALSE(GlobalParam::ads(world.rt)->bottomBanner->Banner()->IsVisible())
      << "the map shows the bottom banner";
  world.Tap(*panel.Object().FindChild("SafeArea/Close"));
  EXPECT_FALSE(panel.Object().ActiveSelf()) << "its close control puts it away";
  EXPECT_TRUE(GlobalParam::ads(world.rt)->bottomBanner->Banner()->IsVisible());

  world.Choose("Stage01");
  ASSERT_FALSE(world.Pending().empty()) << "the stage is loading";
  world.rt.NotifyApplicationPause(true);
  world.rt.NotifyApplicationPause(false);
  EXPECT_FALSE(panel.Object().ActiveSelf()) << "no resume panel once a stage is loading";
  // Choosing a stage clears enableShow, and the resume that follows leaves the panel hidden.
  EXPECT_FALSE(panel.enableShow);
}

TEST(MainMapTest, NoResumePanelBeforeTheRectangleBannerHasLoaded) {
  // Only fill differs from the default flags, under which the banner does load, so the missing
  // banner is what keeps the panel hidden.
  MapWorld world("latency=0,fill=0");
  world.LoadMap();
  ASSERT_FALSE(GlobalParam::ads(world.rt)->rectangleBanner->IsLoadDone());
  world.rt.NotifyApplicationPause(false);
  EXPECT_FALSE(world.map->adsResume->Object().ActiveSelf());
}

TEST(MainMapTest, TheMapShowsTheBottomBannerAndPlaysItsMusic) {
  MapWorld world;
  AdsFolder& ads = *GlobalParam::ads(world.rt);
  // Both banners are first put into the opposite state, so the checks pass only if loading the map
  // switches them.
  ads.bottomBanner->Banner()->Hide();
  ads.bottomLeftBanner->Banner()->Show();
  world.LoadMap();
  EXPECT_TRUE(ads.bottomBanner->Banner()->IsVisible());
  EXPECT_FALSE(ads.bottomLeftBanner->Banner()->IsVisible());
  EXPECT_EQ(world.Music(), ControlSound::BGMType::Map);
}

}  // namespace
