// The automatic player's view of the map: the next quest from its dialog when there is one, else the first
// open stage, tapped through the same touch path as a player's.
#include <gtest/gtest.h>

#include "app/MapTapFinder.h"
#include "game/map/MapWorld.h"

namespace {

using app::MapTapFinder;
using map_test::MapWorld;

// Gives the control the finder has chosen, so that tests can compare it by identity, where NextTap
// gives just a point.
engine::Button* Next(MapWorld& world) { return MapTapFinder::NextControl(world.rt); }

/// Taps wherever the finder says, frame by frame, until the play's scenes have arrived.
int PlayUntilTheStageLoads(MapWorld& world) {
  // Each pass either taps or, when there is nothing to tap, lets one frame go by. It ends once a
  // scene has arrived, or after 600 passes, and returns the number of taps.
  int taps = 0;
  for (int frame = 0; frame < 600 && world.arrived.empty(); ++frame) {
    if (auto point = MapTapFinder::NextTap(world.rt)) {
      world.input.Tap(*point);
      ++taps;
    } else {
      world.Frames(1);
    }
  }
  return taps;
}

TEST(MapTapFinderTest, TakesTheQuestFromItsDialogBubbleThenStartControl) {
  MapWorld world;
  world.SetPlays(1, 1);
  world.CompleteQuests(2);
  world.LoadMap();
  // With one play and two quests done, the next quest's dialog hangs on the Stage02 button.
  QuestDialog& dialog = *world.Button("Stage02").questDialog;
  EXPECT_EQ(Next(world), dialog.baseTransform->GetComponent<engine::Button>()) << "the closed bubble first";

  world.input.Tap(*MapTapFinder::NextTap(world.rt));
  EXPECT_EQ(Next(world), nullptr) << "nothing to tap while the dialog opens";
  // Lets the opening of the dialog run out; until then the finder offers nothing.
  world.Frames(40);
  engine::Button* start = Next(world);
  ASSERT_TRUE(start);
  EXPECT_EQ(start->Object().name, "Start");

  world.input.Tap(*MapTapFinder::NextTap(world.rt));
  // Compares the cells by address: the quest that starts must be the very one the dialog shows.
  EXPECT_EQ(GlobalParam::questData()->currentQuest, dialog.questCell);
  EXPECT_EQ(Next(world), nullptr) << "the loading screen covers the map";
}

TEST(MapTapFinderTest, WithoutADialogChoosesTheFirstOpenStage) {
  // Two ways to have no dialog: nothing played yet, or all ten quests done. Both lead to the first
  // stage.
  struct Row {
    const char* progress;
    int plays, questsDone;
    const char* stage;
  } rows[] = {
      {"fresh store", 0, 0, "Stage01"},
      {"every quest complete", 1, 10, "Stage01"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.progress);
    MapWorld world;
    world.SetPlays(1, row.plays);
    world.CompleteQuests(row.questsDone);
    world.LoadMap();
    EXPECT_EQ(Next(world), &MapWorld::Control(world.Button(row.stage)));
    world.input.Tap(*MapTapFinder::NextTap(world.rt));
    EXPECT_EQ(Next(world), nullptr) << "the buttons are off once one is chosen";
  }
}

TEST(MapTapFinderTest, ALockedFirstStageIsPassedOver) {
  MapWorld world;
  world.SetPlays(1, 1);
  world.CompleteQuests(10);
  world.LoadMap();
  // Locked by hand after the map has loaded. With ten quests done no dialog gets in the way, so
  // the finder has to choose among the stages.
  MapWorld::Control(world.Button("Stage01")).interactable = false;
  EXPECT_EQ(Next(world), &MapWorld::Control(world.Button("Stage02")));
}

TEST(MapTapFinderTest, TappingWhereItSaysStartsTheNextQuestsStage) {
  MapWorld world;
  world.SetPlays(1, 1);
  world.CompleteQuests(5);  // quest 6 plays on Hokkaido
  world.LoadMap();
  EXPECT_EQ(PlayUntilTheStageLoads(world), 2) << "the bubble, then the start control";
  // The order counts too: the stage's own scene arrives before GameMain.
  EXPECT_EQ(world.arrived, (std::vector<std::string>{"Stage02", "GameMain"}));
  ASSERT_TRUE(GlobalParam::questData()->currentQuest);
  EXPECT_EQ(GlobalParam::questData()->currentQuest->id, 6);
}

TEST(MapTapFinderTest, NeverAimsAtAControlUnderAnAd) {
  MapWorld world;
  world.LoadMap();
  world.Frames(2);  // the bottom banner has its ad
  engine::RectTransform& rect = *world.Button("Stage01").GetComponent<engine::RectTransform>();
  // Shows first that the button can be tapped where it stands, so the refusal below is due to its
  // new place alone.
  ASSERT_TRUE(MapTapFinder::NextTap(world.rt));
  rect.SetAnchoredPosition({0, -880});  // down where the bottom banner is
  EXPECT_FALSE(MapTapFinder::NextTap(world.rt));
}

TEST(MapTapFinderTest, NothingToTapWithoutAMap) {
  MapWorld world;
  // LoadMap is not called, so the finder meets a runtime without a map and must return no point.
  EXPECT_FALSE(MapTapFinder::NextTap(world.rt));
}

}  // namespace
