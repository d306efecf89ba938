// Choosing on the map: a stage through its button and the loading screen, another screen at once, and the
// locked stage that takes no press.
#include <gtest/gtest.h>

#include "engine/ui/EventSystem.h"
#include "game/ads/AdsFolder.h"
#include "game/ads/GoogleMobileAdsBanner.h"
#include "game/map/MapWorld.h"

namespace {

using map_test::MapWorld;

// Control passes from the tap to the Decide state, which requests both scenes, then to Chosen,
// which brings up the loading screen. The scenes are held back until that screen has ended, and
// only then do they replace the map.
TEST(MapButtonTest, AStageWithoutDialogLoadsBehindTheLoadingScreenAndStartsWithoutQuest) {
  MapWorld world;
  world.SetPlays(1, 1);
  world.CompleteQuests(10);
  world.LoadMap();
  MapButton& tsukiji = world.Button("Stage01");
  // TapStage is used because Choose would also run 40 frames, and the Decide state with its hidden
  // loading screen could be over by then.
  world.TapStage("Stage01");
  for (const char* name : {"Stage01", "Stage02", "Stage03", "Collection"})
    EXPECT_FALSE(MapWorld::Control(world.Button(name)).Enabled())
        << name << " is off once a button is chosen";
  // Entering the decide state starts the loads; leaving it, after the press, shows the loading screen.
  EXPECT_TRUE(MapWorld::Machine(tsukiji).IsInState("Decide"));
  EXPECT_EQ(world.Pending(), (std::vector<std::string>{"Stage01", "GameMain"}));
  EXPECT_FALSE(world.map->adsResume->enableShow);
  EXPECT_FALSE(world.LoadingShown());
  // The frame limit turns a loading screen that does not appear into a failed assertion instead of
  // an endless loop.
  for (int i = 0; i < 60 && !world.LoadingShown(); ++i) world.Frames(1);
  ASSERT_TRUE(world.LoadingShown());
  EXPECT_TRUE(MapWorld::Machine(tsukiji).IsInState("Chosen"));
  AdsFolder& ads = *GlobalParam::ads(world.rt);
  EXPECT_TRUE(ads.rectangleBanner->Banner()->IsVisible());
  EXPECT_FALSE(ads.bottomBanner->Banner()->IsVisible());
  // The ray goes through the middle of the tapped button. The front hit must belong to the loading
  // screen, which shows that touches no longer reach the map.
  auto hits = world.rt.Service<engine::EventSystem>().RaycastAll(MapWorld::CentreOf(tsukiji));
  ASSERT_FALSE(hits.empty());
  EXPECT_TRUE(hits.front().Object()->IsDescendantOf(world.map->mapLoading->Object()))
      << "the loading screen covers the whole map";

  world.Frames(30);
  EXPECT_TRUE(world.arrived.empty()) << "the loads wait for the loading screen";
  EXPECT_FALSE(world.map->mapLoading->isEnd);
  for (int i = 0; i < 200 && world.arrived.empty(); ++i) world.Frames(1);
  EXPECT_EQ(world.arrived, (std::vector<std::string>{"Stage01", "GameMain"}));
  EXPECT_FALSE(world.Find<MainMap>()) << "the play's scenes replaced the map";
  // Starting without a dialog leaves no current quest, so the play runs without a target.
  EXPECT_FALSE(GlobalParam::questData(world.rt)->currentQuest);
  EXPECT_FALSE(ads.rectangleBanner->Banner()->IsVisible());
  EXPECT_TRUE(ads.bottomLeftBanner->Banner()->IsVisible());
}

// The bar's x scale is its progress. It is sampled every frame until isEnd, may pause but not
// shrink, and must have reached 1 by the time the scenes are let in.
TEST(MapButtonTest, TheLoadingBarFillsBeforeTheScreenEnds) {
  MapWorld world;
  world.LoadMap();
  world.TapStage("Stage01");
  for (int i = 0; i < 60 && !world.LoadingShown(); ++i) world.Frames(1);
  MapLoading& loading = *world.map->mapLoading;
  // Below any valid scale, so the first sample passes.
  float last = -1;
  while (!loading.isEnd) {
    float x = loading.progressImage->Object().transform.LocalScale().x;
    ASSERT_GE(x, last) << "the bar never goes back";
    last = x;
    world.Frames(1);
    // Ends the test if isEnd is not set, since the loop has no other way out.
    ASSERT_LT(world.rt.time.frameCount, 1000);
  }
  EXPECT_FLOAT_EQ(loading.progressImage->Object().transform.LocalScale().x, 1);
}

TEST(MapButtonTest, ALockedStageTakesNoPress) {
  MapWorld world;
  // One finished play makes Stage03 visible while its quest is still undone. Without it the button
  // would be hidden, and the tap would prove nothing.
  world.SetPlays(1, 1);
  world.LoadMap();
  MapButton& okinawa = world.Button("Stage03");
  world.TapStage("Stage03");
  world.Frames(60);
  EXPECT_TRUE(MapWorld::Machine(okinawa).IsInState("Idle"));
  EXPECT_TRUE(world.Pending().empty());
  EXPECT_TRUE(MapWorld::Control(world.Button("Stage01")).Enabled()) << "the other buttons stay on";
}

TEST(MapButtonTest, TheCollectionButtonOpensItsScreenAtOnceAndItsBackButtonReturns) {
  MapWorld world;
  world.SetPlays(1, 1);
  world.LoadMap();
  MapButton& collection = world.Button("Collection");
  // Without a stage cell the button leads to another screen and not into a play, so no loading
  // screen has to hold back the change.
  EXPECT_FALSE(collection.stageCell);
  EXPECT_FALSE(collection.IsLoading());
  world.Choose("Collection");
  EXPECT_FALSE(world.LoadingShown()) << "no loading screen for another screen";
  world.Frames(3);
  ASSERT_TRUE(world.rt.scenes.GetSceneByName("Collection"));
  EXPECT_EQ(world.rt.scenes.SceneCount(), 1) << "the collection replaces the map; no play scene loads";

  engine::SceneObject* back = world.rt.Find("Back");
  ASSERT_TRUE(back);
  world.Tap(*back->GetComponent<engine::Button>());
  world.Frames(1);
  // The world's map reference belonged to the replaced scene, so the new map is looked up again.
  EXPECT_TRUE(world.Find<MainMap>());
}

// The comparison uses the stage a quest is played on, not the one it unlocks: quest 2 matches
// Stage01 and not Stage02. A null quest or a button without a stage cell gives false instead of
// failing.
TEST(MapButtonTest, IsQuestStageNeedsBothRowsAndComparesTheQuestsStage) {
  MapWorld world;
  world.SetPlays(1, 1);
  world.LoadMap();
  auto onHokkaido = world.Quest(3);       // plays on Hokkaido
  auto unlocksHokkaido = world.Quest(2);  // plays on Tsukiji
  EXPECT_TRUE(world.Button("Stage02").IsQuestStage(onHokkaido));
  EXPECT_FALSE(world.Button("Stage02").IsQuestStage(unlocksHokkaido));
  EXPECT_TRUE(world.Button("Stage01").IsQuestStage(unlocksHokkaido));
  EXPECT_FALSE(world.Button("Stage01").IsQuestStage(nullptr));
  EXPECT_FALSE(world.Button("Collection").IsQuestStage(onHokkaido));
}

}  // namespace
