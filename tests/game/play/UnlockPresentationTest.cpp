/*
 * Plays the unlock part of the game's flow and checks what it presents for a new sushi, for a new
 * stage and for no quest at all. Present starts a play with the quest, jumps to the state "Get",
 * lets a second pass and hands back the MainGet of the scene that came up. The tests then read its
 * message, the object built below mainTransform, the draw order and the flash material. The quest
 * has to be given before the play starts, and so does every other change to the shared game data.
 * The last test goes on to leave the state by a tap.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/world/SpriteLibrary.h"
#include "game/core/PlayerMisc.h"
#include "game/data/QuestDataCell.h"
#include "game/map/MainGet.h"
#include "game/play/PlayWorld.h"
#include "game/play/TextBase.h"
#include "game/sound/ControlSound.h"
#include "game/sound/ControlSoundCell.h"
#include "game/units/UnitSushi.h"
#include "support/Shots.h"

namespace play_flow_test {
namespace {

using Kind = SushiDataTypes::SushiType;
using Stage = StageDataTypes::StageType;

// The type and the matching get_ field are set as a pair, here and in StageQuest; the other fields
// keep their defaults.
std::shared_ptr<QuestDataCell> SushiQuest(Kind kind) {
  auto quest = std::make_shared<QuestDataCell>();
  quest->type = QuestDataCell::QuestType::Menu;
  quest->get_sushi = kind;
  return quest;
}

std::shared_ptr<QuestDataCell> StageQuest(Stage stage) {
  auto quest = std::make_shared<QuestDataCell>();
  quest->type = QuestDataCell::QuestType::Stage;
  quest->get_stage = stage;
  return quest;
}

/// A play with `quest` in its unlock state, once the scene "Get" has presented it and its reveal is over.
MainGet* Present(PlayWorld& w, std::shared_ptr<QuestDataCell> quest) {
  w.StartPlay(std::move(quest));
  w.Enter("Get");
  w.Seconds(1);
  // The lookup waits until the scene has had its second to load and reveal. The result is null if
  // there is no such root or it has no MainGet, so every caller asserts it first.
  engine::SceneObject* root = w.rt.Find("Get");
  return root ? root->GetComponent<MainGet>() : nullptr;
}

TEST(UnlockPresentation, ASushiJoinsWithItsNameOnOneOrTwoLines) {
  struct Case {
    Kind kind;
    const char* message;
    bool decoration;
  };
  const Case cases[] = {
      {Kind::Saba, "さばがなかまになった！", true},           // one column of the vertical name
      {Kind::Kappa, "かっぱまきが\nなかまになった！", true},  // two columns
      {Kind::Maguro, "まぐろがなかまになった！", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(engine::Enum<Kind>::Name(c.kind));
    // Each case gets its own world, so no unit, sound or message of the case before can satisfy
    // the checks.
    PlayWorld w;
    w.SetEnglish(true);  // the message is Japanese whatever the language
    MainGet* get = Present(w, SushiQuest(c.kind));
    ASSERT_TRUE(get);
    EXPECT_EQ(get->messageText->text(), c.message);
    EXPECT_EQ(get->oshushiObj->ActiveSelf(), c.decoration);
    // Exactly one child is expected, which also makes GetChild(0) below valid.
    ASSERT_EQ(get->mainTransform->ChildCount(), 1);
    engine::SceneObject& unit = *get->mainTransform->GetChild(0);
    ASSERT_TRUE(unit.GetComponent<UnitSushi>());
    EXPECT_EQ(unit.GetComponent<UnitSushi>()->sushiCell->type, c.kind);
    EXPECT_NEAR(unit.transform.Position().y, -0.5f, 1e-4f);
    // The search takes in the renderers of the children, because a part left on another layer or
    // order would be drawn apart from the rest of the piece.
    for (auto* r : unit.GetComponentsInChildren<engine::SpriteRenderer>()) {
      EXPECT_EQ(r->sortingLayerName, "UI");
      EXPECT_EQ(r->sortingOrder, 3000);
    }
    EXPECT_EQ(GlobalParam::controlSound(w.rt)->cellDic.at(ControlSound::CellType::Voice)->nowPlay,
              static_cast<int>(ControlSound::VoiceType::V32p1));
    // The ratio is width over height as a fraction; a screen of 720 by 1280 would give 0.5625.
    const float aspect = get->flashImage->material->GetFloat("_Aspect");
    EXPECT_FLOAT_EQ(aspect, static_cast<float>(w.rt.screen.width) / static_cast<float>(w.rt.screen.height));
  }
}

TEST(UnlockPresentation, AStageShowsTheMapsPinAndPicture) {
  PlayWorld w;
  auto& sprites = w.rt.Service<engine::SpriteLibrary>();
  MainGet* get = Present(w, StageQuest(Stage::Hokkaido));
  ASSERT_TRUE(get);
  test_support::SaveShot(w.rt, "unlock-stage");
  EXPECT_EQ(get->messageText->text(), "北海道ステージで\nあそべるようになった！");
  ASSERT_EQ(get->mainTransform->ChildCount(), 1);
  engine::SceneObject& pin = *get->mainTransform->GetChild(0);
  EXPECT_EQ(pin.name, "MapButton");
  auto* pinRenderer = pin.GetComponent<engine::SpriteRenderer>();
  EXPECT_EQ(pinRenderer->sprite, sprites.Get("lock")) << "the stage buttons' pin";
  EXPECT_EQ(pinRenderer->sortingOrder, 3000);
  EXPECT_NEAR(pin.transform.Position().y, 0.4f, 1e-4f);
  engine::SceneObject* image = pin.FindChild("Image");
  ASSERT_TRUE(image);
  auto* imageRenderer = image->GetComponent<engine::SpriteRenderer>();
  EXPECT_EQ(imageRenderer->sprite, sprites.Get("button_Stage02")) << "Hokkaido's picture on the map";
  // The picture has the higher order, 3100 against the pin's 3000, so it is drawn in front of the
  // pin.
  EXPECT_EQ(imageRenderer->sortingOrder, 3100);
  EXPECT_EQ(imageRenderer->sortingLayerName, "UI");
  EXPECT_NEAR(image->transform.LocalScale().x, 0.8f, 1e-5f);
  EXPECT_NEAR(glm::length(image->transform.LocalPosition()), 0, 1e-5f) << "in the middle of the pin";
  for (engine::SceneObject* shown : {&pin, image}) {
    EXPECT_TRUE(shown->ActiveInHierarchy());
    // LossyScale takes in the scale of the parents, so a folder still shrunk by the reveal would
    // fail this even if the object's own scale were full.
    EXPECT_GT(shown->transform.LossyScale().x, 0.5f) << "revealed";
  }
}

TEST(UnlockPresentation, APictureOffItsPinLiesAHundredthOfItsMapPositionAway) {
  PlayWorld w;
  // The position has to be changed before Present, since the picture is placed while the unlock is
  // being shown. Divided by 100, {120, -40} becomes the offset {1.2, -0.4} from the pin.
  GlobalParam::stageData(w.rt)->mapPosArray[static_cast<std::size_t>(Stage::Hokkaido)] = {120, -40, 0};
  MainGet* get = Present(w, StageQuest(Stage::Hokkaido));
  ASSERT_TRUE(get);
  engine::SceneObject* image = get->mainTransform->GetChild(0)->FindChild("Image");
  ASSERT_TRUE(image);
  EXPECT_NEAR(image->transform.LocalPosition().x, 1.2f, 1e-5f);
  EXPECT_NEAR(image->transform.LocalPosition().y, -0.4f, 1e-5f);
}

TEST(UnlockPresentation, WithoutAQuestNothingIsPresented) {
  PlayWorld w;
  // The scene comes up even without a quest, so get is valid and only its contents stay empty.
  MainGet* get = Present(w, nullptr);
  ASSERT_TRUE(get);
  EXPECT_EQ(get->mainTransform->ChildCount(), 0);
  EXPECT_EQ(get->messageText->text(), "");
  // The flash may have no material at all, so that is tested before asking for the value; either
  // way no aspect may have been written.
  EXPECT_FALSE(get->flashImage->material && get->flashImage->material->HasFloat("_Aspect"));
}

TEST(UnlockPresentation, LeavingTheUnlockHidesTheSceneAndShowsThePanelMeanwhile) {
  PlayWorld w;
  // An interstitial after this play keeps the play on screen after the unlock.
  GlobalParam::playerMisc(w.rt)->interstitialCount = 3;
  MainGet* get = Present(w, SushiQuest(Kind::Saba));
  ASSERT_TRUE(get);
  EXPECT_TRUE(w.sequence->canvasFolder->Object().FindChild("GetPanel")->ActiveSelf());
  // A Ref turns empty when its object is destroyed, so the checks below can tell a hidden scene
  // from a removed one.
  engine::Ref<MainGet> kept(get);
  // The tap lands away from every control, so it is the unlock itself that answers it and not a
  // button.
  w.input.Tap(w.OpenPoint());
  w.Frames(1);
  EXPECT_EQ(w.State(), "Interstitial");
  ASSERT_TRUE(kept);
  EXPECT_FALSE(kept->Object().ActiveSelf());
  // The interstitial comes before the return to the map, so the map must not have been loaded yet.
  EXPECT_EQ(w.mapLoads, 0);
}

}  // namespace
}  // namespace play_flow_test
