// The game from its boot to the map and on, with the progress in a data folder that outlives each launch.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/PrefStore.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GlobalParam.h"
#include "game/data/QuestData.h"
#include "game/data/StageData.h"
#include "game/map/MainMap.h"
#include "game/map/MapButton.h"
#include "game/map/QuestDialog.h"
#include "support/TempFolder.h"

namespace {

// A fixed step makes frame counts stand for game time: 60 * 10 frames are ten seconds, however
// fast the test runs.
constexpr float kFrame = 1.0f / 60;

/// A fresh data folder for the test, removed with it.
using DataFolder = test_support::TempFolder;

/// One launch of the game from its boot scene, on the folder's saved progress.
struct Launch {
  // The saved progress and the content are in place before the boot scene loads, so that scene
  // already starts on them.
  explicit Launch(const DataFolder& folder) {
    rt.SetPrefStore(engine::OpenPrefStore(folder.Path()));
    content::RegisterContent(rt);
    rt.scenes.LoadImmediately("Boot");
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Step(kFrame);
  }
  // Looks through the roots of every loaded scene, as several may be loaded at once. Null means
  // that no map is up, which the waiting loops rely on.
  MainMap* Map() {
    for (int i = 0; i < rt.scenes.SceneCount(); ++i)
      for (engine::SceneObject* root : rt.scenes.GetSceneAt(i)->RootObjects())
        if (auto* map = root->GetComponentInChildren<MainMap>()) return map;
    return nullptr;
  }
  /// Steps until the map is up and its buttons have set themselves up.
  MainMap& WaitForMap() {
    // Stops at the first frame with a map and gives up after 600. The two frames that follow let
    // the buttons finish their setup before a test reads them.
    for (int i = 0; i < 60 * 10 && !Map(); ++i) Frames(1);
    Frames(2);
    MainMap* map = Map();
    EXPECT_TRUE(map) << "the boot leads to the map";
    return *map;
  }
  // Keeps the order in which the components are found. The tests compare whole lists, so a changed
  // button order fails them as well. Call it only while a map is up.
  std::vector<std::string> ShownButtons() {
    std::vector<std::string> names;
    for (MapButton* b : Map()->canvas->Object().GetComponentsInChildren<MapButton>())
      names.push_back(b->stageName);
    return names;
  }
  QuestDialog* Dialog() {
    auto dialogs = Map()->canvas->Object().GetComponentsInChildren<QuestDialog>();
    return dialogs.empty() ? nullptr : dialogs.front();
  }
  // The runtime is declared before the input driver because the driver is built on it; members are
  // destroyed in reverse, so the driver also goes first.
  engine::Runtime rt;
  engine::InputDriver input{rt};
};

TEST(MapFlowTest, AFreshInstallationBootsIntoTheMapWithOnlyTheFirstStage) {
  DataFolder folder;
  Launch game(folder);
  game.WaitForMap();
  EXPECT_EQ(game.ShownButtons(), std::vector<std::string>{"Stage01"});
  EXPECT_FALSE(game.Dialog());
}

TEST(MapFlowTest, ProgressIsKeptAcrossARelaunchAndTheMapFollowsIt) {
  DataFolder folder;
  {
    // The first launch ends with this scope, so the second can learn of the progress only from the
    // folder.
    Launch first(folder);
    first.WaitForMap();
    // What the first play's result leaves behind: a finished play on Tsukiji that completed quest 1.
    GlobalParam::stageData(first.rt)
        ->GetData(StageData::StageType::Tsukiji)
        .UpdateHiScore(first.rt.Prefs(), 6000);
    // The same score of 6000 is offered to quest 1 and completes it, which is why quest 2 is the
    // one expected after the relaunch.
    GlobalParam::questData(first.rt)->GetData(1).CheckComplete(first.rt.Prefs(), 6000);
  }
  Launch second(folder);
  second.WaitForMap();
  EXPECT_EQ(second.ShownButtons(), (std::vector<std::string>{"Stage01", "Stage02", "Stage03", "Collection"}));
  QuestDialog* dialog = second.Dialog();
  // The checks below read through the dialog, so the test has to stop here when there is none.
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->questCell->id, 2) << "the next quest is offered";
  EXPECT_EQ(dialog->mapButton->stageName, "Stage01");
  EXPECT_FALSE(
      second.Map()->canvas->Object().FindChild("Stage02")->GetComponent<engine::Button>()->interactable)
      << "Hokkaido stays locked until quest 2";
}

TEST(MapFlowTest, TheCollectionAndBackFromTheBootedMap) {
  DataFolder folder;
  {
    // Leaves just a score of 100 and no completed quest. That is enough for all four buttons to
    // show, the collection among them.
    Launch first(folder);
    first.WaitForMap();
    GlobalParam::stageData(first.rt)
        ->GetData(StageData::StageType::Tsukiji)
        .UpdateHiScore(first.rt.Prefs(), 100);
  }
  Launch game(folder);
  MainMap& map = game.WaitForMap();
  engine::SceneObject* collection = map.canvas->Object().FindChild("SafeArea/Collection");
  ASSERT_TRUE(collection);
  engine::Rect r = collection->GetComponent<engine::RectTransform>()->ScreenRect();
  // Taps the middle of the control on the screen: a left edge of 100 and a width of 40 give x =
  // 120.
  game.input.Tap({r.x + r.width / 2, r.y + r.height / 2});
  // Waits up to 120 frames for the map to go away, so that the lookup of the collection scene
  // comes after the change.
  for (int i = 0; i < 120 && game.Map(); ++i) game.Frames(1);
  ASSERT_TRUE(game.rt.scenes.GetSceneByName("Collection"));
  engine::SceneObject* back = game.rt.Find("Back");
  ASSERT_TRUE(back);
  r = back->GetComponent<engine::RectTransform>()->ScreenRect();
  game.input.Tap({r.x + r.width / 2, r.y + r.height / 2});
  // The way back builds a map again, which must show the same buttons as the saved progress gave
  // before.
  game.WaitForMap();
  EXPECT_EQ(game.ShownButtons(), (std::vector<std::string>{"Stage01", "Stage02", "Stage03", "Collection"}));
}

}  // namespace
