// The quest dialog: its texts, its place and arrow beside its stage button, opening from the button or the
// bubble, closing, and starting the stage with its quest.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/RichTextLabel.h"
#include "game/map/MapWorld.h"
#include "game/play/TextBase.h"

namespace {

using map_test::MapWorld;

// Progress after which the next quest (3) plays on the open stage Hokkaido.
class QuestDialogTest : public ::testing::Test {
 protected:
  // The order matters: progress is saved first, then the map loads, and only then do the button
  // and its dialog exist. Both pointers stay usable only while this map is loaded.
  void SetUp() override {
    world.SetPlays(1, 1);
    world.CompleteQuests(2);
    world.LoadMap();
    button = &world.Button("Stage02");
    ASSERT_TRUE(button->questDialog);
    dialog = button->questDialog.Get();
  }
  float ArrowAngle() const { return dialog->arrowTransform->GetTransform().LocalEulerAngles().z; }
  engine::RectTransform& DialogRect() const { return *dialog->GetComponent<engine::RectTransform>(); }
  void WaitForLoadingScreen() {
    for (int i = 0; i < 120 && !world.LoadingShown(); ++i) world.Frames(1);
  }

  MapWorld world;
  MapButton* button = nullptr;
  QuestDialog* dialog = nullptr;
};

TEST_F(QuestDialogTest, ShowsTheQuestsTextsInTheGamesLanguage) {
  EXPECT_EQ(dialog->questCell->id, 3);
  EXPECT_EQ(engine::GetLabelText(dialog->textTitle->Object()), "お題");
  EXPECT_EQ(engine::GetLabelText(dialog->textScore->Object()), "スコア15,000p以上で");
  EXPECT_EQ(engine::GetLabelText(dialog->textDescription->Object()), "新しい寿司をゲット！");

  MapWorld english;
  english.SetPlays(1, 1);
  // One completed quest makes quest 2 the next one. It unlocks a stage, so its description differs
  // from the new sushi offered by quest 3, and both wordings are covered.
  english.CompleteQuests(1);
  english.SetEnglish();
  english.LoadMap();
  QuestDialog& unlock = *english.Button("Stage01").questDialog;
  EXPECT_EQ(engine::GetLabelText(unlock.textTitle->Object()), "TARGET SCORE");
  EXPECT_EQ(engine::GetLabelText(unlock.textScore->Object()), "10,000p");
  EXPECT_EQ(engine::GetLabelText(unlock.textDescription->Object()), "UNLOCK NEW STAGE!");
}

TEST_F(QuestDialogTest, TheClosedDialogFollowsItsButtonAndAimsItsArrowAtIt) {
  engine::RectTransform& buttonRect = *button->GetComponent<engine::RectTransform>();
  // The place is the button's anchored position plus questDialogOffset, worked out again in each
  // frame while the dialog is closed. That is why moving the button by (10, -20) carries the
  // dialog along after one step.
  EXPECT_EQ(DialogRect().AnchoredPosition(), buttonRect.AnchoredPosition() + button->questDialogOffset);
  buttonRect.SetAnchoredPosition(buttonRect.AnchoredPosition() + glm::vec2(10, -20));
  world.Frames(1);
  EXPECT_EQ(DialogRect().AnchoredPosition(), buttonRect.AnchoredPosition() + button->questDialogOffset);

  // The arrow's angle comes from the offset and the body's own place added together. In the last
  // row (200, 0) + (0, -200) puts the body at (200, -200), below and to the right, and the arrow
  // turns halfway between 0 and 90, to 45 degrees.
  struct Row {
    glm::vec2 offset;
    glm::vec2 body;
    float angle;
  } rows[] = {
      {{0, -300}, {0, 0}, 0},     // straight below the button
      {{300, 0}, {0, 0}, 90},     // straight to its right
      {{-300, 0}, {0, 0}, -90},   // to its left
      {{0, 100}, {0, 200}, 180},  // above it, by the body's own place
      {{200, 0}, {0, -200}, 45},
  };
  for (const Row& row : rows) {
    button->questDialogOffset = row.offset;
    dialog->baseTransform->SetAnchoredPosition(row.body);
    world.Frames(1);
    // The remainder makes angles a full turn apart equal: an arrow reported as 270 matches the
    // expected -90, since the difference of 360 leaves 0.
    EXPECT_NEAR(std::remainder(ArrowAngle() - row.angle, 360.0f), 0, 0.01f)
        << row.offset.x << "," << row.offset.y;
  }

  // With no distance between body and button there is nothing to aim at: the arrow stays as it was.
  button->questDialogOffset = {0, 0};
  dialog->baseTransform->SetAnchoredPosition({0, 0});
  world.Frames(1);
  // 45 is left over from the last row. A zero vector has no direction, so the old angle is kept.
  EXPECT_NEAR(std::remainder(ArrowAngle() - 45, 360.0f), 0, 0.01f);
}

TEST_F(QuestDialogTest, TheStageButtonOpensTheDialogInsteadOfStartingTheStage) {
  world.Choose("Stage02");
  EXPECT_TRUE(dialog->isDialog());
  EXPECT_TRUE(MapWorld::Machine(*dialog).IsInState("Open"));
  EXPECT_TRUE(world.Pending().empty()) << "nothing loads from the button itself";
  EXPECT_FALSE(world.LoadingShown());
  // The last sibling on a canvas is drawn on top, so opening has to move the dialog to the end of
  // the canvas's children.
  EXPECT_EQ(dialog->Object().SiblingIndex(), world.map->canvas->Object().ChildCount() - 1)
      << "the dialog is in front of the other buttons";

  // An open dialog is neither moved nor re-aimed, so its animation places it freely.
  glm::vec2 at = DialogRect().AnchoredPosition();
  float angle = ArrowAngle();
  // The same kind of change moved the closed dialog within one frame. Here it must have no effect,
  // or it would fight with the opening animation.
  button->questDialogOffset += glm::vec2(50, 50);
  world.Frames(1);
  EXPECT_EQ(DialogRect().AnchoredPosition(), at);
  EXPECT_EQ(ArrowAngle(), angle);
}

// The bubble goes through the stage button: the button reaches Chosen and the others are switched
// off, just as if the button itself had been tapped.
TEST_F(QuestDialogTest, TappingTheBubbleOpensItAsTheButtonWould) {
  world.Tap(*dialog->baseTransform);
  world.Frames(40);
  EXPECT_TRUE(dialog->isDialog());
  EXPECT_TRUE(MapWorld::Machine(*button).IsInState("Chosen"));
  EXPECT_FALSE(MapWorld::Control(world.Button("Stage01")).Enabled());
}

// The second tap arrives before the dialog has opened. If it were kept as a pending press, it
// would take effect after the cancel and open the dialog again.
TEST_F(QuestDialogTest, ASecondTapOnTheOpeningBubbleDoesNotReopenTheClosedDialog) {
  world.Tap(*dialog->baseTransform);
  world.Tap(*dialog->baseTransform);
  world.Frames(40);
  ASSERT_TRUE(dialog->isDialog());
  world.Tap(*dialog->cancelButton);
  // As many frames as the opening was given above, so a leftover press would have time to show.
  world.Frames(40);
  EXPECT_FALSE(dialog->isDialog());
  EXPECT_TRUE(MapWorld::Machine(*button).IsInState("Idle"));
}

TEST_F(QuestDialogTest, ClosingByTheCancelControlOrTheBackgroundReenablesTheButtons) {
  // Both ways run in the same world, so the second pass also shows that a closed dialog can be
  // opened again.
  for (const char* control : {"cancel", "background"}) {
    SCOPED_TRACE(control);
    world.Choose("Stage02");
    ASSERT_TRUE(dialog->isDialog());
    if (std::string(control) == "cancel")
      world.Tap(*dialog->cancelButton);
    else
      world.input.Tap({20, 20});  // the shade around the open dialog
    // The dialog counts as closed right after the tap, before its closing animation has played.
    // The state machines are checked only 30 frames later.
    EXPECT_FALSE(dialog->isDialog());
    world.Frames(30);
    EXPECT_TRUE(MapWorld::Machine(*dialog).IsInState("Close"));
    for (const char* name : {"Stage01", "Stage02", "Collection"})
      EXPECT_TRUE(MapWorld::Control(world.Button(name)).Enabled()) << name;
    EXPECT_TRUE(MapWorld::Machine(*button).IsInState("Idle"));
    EXPECT_TRUE(world.Pending().empty());
  }
}

TEST_F(QuestDialogTest, StartingFromTheOpenDialogHandsItsQuestToThePlay) {
  world.Choose("Stage02");
  // Opening alone does not set the current quest. It is handed over only when the start control is
  // pressed.
  EXPECT_FALSE(GlobalParam::questData(world.rt)->currentQuest);
  engine::SceneObject* start = dialog->baseTransform->Object().FindChild("Controls/Start");
  ASSERT_TRUE(start);
  world.Tap(*start->GetComponent<engine::Button>());
  EXPECT_TRUE(MapWorld::Machine(*dialog).IsInState("Decide"));
  // The very cell shown in the dialog is handed over, not another one with the same id.
  EXPECT_EQ(GlobalParam::questData(world.rt)->currentQuest, dialog->questCell);
  EXPECT_EQ(world.Pending(), (std::vector<std::string>{"Stage02", "GameMain"}));
  EXPECT_TRUE(world.LoadingShown()) << "the dialog shows the loading screen at once";
  EXPECT_FALSE(world.map->adsResume->enableShow);
  for (int i = 0; i < 300 && world.arrived.empty(); ++i) world.Frames(1);
  EXPECT_EQ(world.arrived, (std::vector<std::string>{"Stage02", "GameMain"}));
  ASSERT_TRUE(GlobalParam::questData(world.rt)->currentQuest)
      << "the quest waits in the data scene for the play";
  // The number is compared and not dialog->questCell, because the dialog went away with the map
  // when the play's scenes arrived.
  EXPECT_EQ(GlobalParam::questData(world.rt)->currentQuest->id, 3);
}

TEST_F(QuestDialogTest, TappingTheClosedDialogNeverStartsTheQuest) {
  // Calls the tap handler directly, without a finger. On a closed dialog it only opens it, and
  // starting needs a separate press once the dialog is open.
  dialog->TapStateBase();
  world.Frames(40);
  EXPECT_TRUE(dialog->isDialog());
  EXPECT_TRUE(world.Pending().empty());
  EXPECT_FALSE(GlobalParam::questData(world.rt)->currentQuest);
}

}  // namespace
