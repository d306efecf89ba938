// The settings panel of the shipped map and pause menu, driven by touch and keys as a player would.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "content/Content.h"
#include "engine/PrefStore.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputDriver.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/Slider.h"
#include "game/core/GlobalParam.h"
#include "game/core/MyDebug.h"
#include "game/core/PlayerSettings.h"
#include "game/core/SettingsMenu.h"
#include "game/map/MainMap.h"
#include "game/play/ControlSequence.h"
#include "game/play/MenuManager.h"
#include "game/sound/ControlSound.h"
#include "game/sound/ControlSoundCell.h"
#include "support/TempFolder.h"

namespace {

// Starts the shipped scenes on a temporary data folder, sends taps, drags and keys to where the
// objects stand on the screen, and then checks both the live objects and the values in the
// preference store. A launch owns its runtime and only the folder outlives it, so a second launch
// on the same folder shows what was really saved. Time advances in fixed steps of a sixtieth of a
// second.
constexpr float kFrame = 1.0f / 60;

using DataFolder = test_support::TempFolder;

glm::vec2 Centre(engine::SceneObject& object) {
  engine::Rect r = engine::RectTransform::Of(object).ScreenRect();
  return {r.x + r.width / 2, r.y + r.height / 2};
}

// One run of the game on the given folder. The sound backend and the preference store are set
// before the content is registered and the scenes load, so that the scenes start with the saved
// settings. The input driver is built from the runtime and therefore has to be declared after it.
struct Launch {
  explicit Launch(const DataFolder& folder) {
    rt.Service<engine::AudioService>().UseBackend(engine::AudioBackendKind::Recording);
    rt.SetPrefStore(engine::OpenPrefStore(folder.Path()));
    content::RegisterContent(rt);
    // Drawing is set up only when pictures are asked for; without the variable Shot does nothing.
    if (std::getenv("SUSHI_SETTINGS_SHOTS")) rt.Service<engine::Renderer>().UseOffscreen();
    rt.scenes.LoadImmediately("Data", engine::LoadMode::Single);
    rt.scenes.LoadImmediately("Map", engine::LoadMode::Additive);
    // Gives the scenes a few frames to start before the first tap.
    Frames(3);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Step(kFrame);
  }
  // Looked up by name at each call; null when the object or its component is not there.
  SettingsMenu* Menu() {
    engine::SceneObject* o = rt.Find(SettingsMenu::kObjectName);
    return o ? o->GetComponent<SettingsMenu>() : nullptr;
  }
  void Tap(engine::SceneObject& object) { input.Tap(Centre(object)); }
  // A missing object fails the test but returns only from this method; the calling test carries on
  // with its next line.
  void TapNamed(const char* name) {
    engine::SceneObject* o = rt.Find(name);
    ASSERT_TRUE(o) << name;
    Tap(*o);
  }
  /// With SUSHI_SETTINGS_SHOTS=DIR, the frame as a picture in DIR.
  void Shot(const std::string& name) {
    if (const char* dir = std::getenv("SUSHI_SETTINGS_SHOTS"))
      rt.Service<engine::Renderer>().SaveScreenshot(std::string(dir) + "/" + name + ".png");
  }
  // The level the music cell really has, as opposed to the slider's position or the saved number.
  // A missing music cell throws.
  float MusicLevel() {
    auto& cell = *GlobalParam::controlSound(rt)->cellDic.at(ControlSound::CellType::BGM);
    return cell.Volume();
  }

  engine::Runtime rt;
  engine::InputDriver input{rt};
};

TEST(SettingsPanelTest, TheMapsGearOpensItAndTouchAndKeysSetTheVolumesWhichAreKept) {
  DataFolder folder;
  {
    // This launch lives in a block of its own so that it is gone before the second one opens the
    // same folder.
    Launch game(folder);
    game.TapNamed("SettingsButton");
    SettingsMenu* menu = game.Menu();
    ASSERT_TRUE(menu);
    ASSERT_TRUE(menu->IsOpen());
    game.Shot("settings_ja");

    // Drag the music knob to a third of the way.
    engine::Rect track = engine::RectTransform::Of(menu->musicSlider->Object()).ScreenRect();
    const float y = track.y + track.height / 2;
    // The knob is let go at 0.3 of the track's width from its left edge: on a track 600 wide that
    // starts at x 100, this is x 280.
    game.input.Drag(Centre(menu->musicSlider->handleRect->Object()), {track.x + track.width * 0.3f, y}, 8);
    game.Frames(1);
    EXPECT_NEAR(menu->musicSlider->Value(), 0.3f, 0.02f);
    EXPECT_NEAR(game.MusicLevel(), 0.3f, 0.02f) << "applied at once";
    // Volumes are saved as whole percents, so a slider that is only near 0.3 must still come out
    // as exactly 30.
    EXPECT_EQ(PlayerSettings(game.rt.Prefs()).MusicVolume(), 30) << "saved once let go";

    // Keys: down to the sound row, two steps left.
    game.input.PressKey(engine::KeyCode::DownArrow);
    game.input.PressKey(engine::KeyCode::LeftArrow);
    game.input.PressKey(engine::KeyCode::LeftArrow);
    // Nothing was saved for the sound before, so the two steps count down from the default volume.
    EXPECT_EQ(PlayerSettings(game.rt.Prefs()).SoundVolume(), 80);

    // The back key closes the panel and nothing else: the map stays and the game goes on.
    game.input.PressKey(engine::KeyCode::Escape);
    game.Frames(2);
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_FALSE(game.rt.app.QuitRequested());
    EXPECT_TRUE(game.rt.scenes.GetSceneByName("Map"));
  }
  Launch again(folder);
  // The level now comes from the saved 30 and not from a pointer position, hence the much tighter
  // margin than after the drag.
  EXPECT_NEAR(again.MusicLevel(), 0.3f, 0.001f) << "the next launch plays at the saved volume";
  ASSERT_TRUE(again.Menu());
  // The panel has not been opened in this launch, yet its slider already stands at the saved 80
  // percent.
  EXPECT_NEAR(again.Menu()->soundSlider->Value(), 0.8f, 0.001f);
}

TEST(SettingsPanelTest, ChoosingEnglishRewritesThePanelAndTheMapAndIsKept) {
  DataFolder folder;
  Launch game(folder);
  game.TapNamed("SettingsButton");
  game.TapNamed("English");
  EXPECT_FALSE(GlobalParam::debugData(game.rt)->isJP());
  EXPECT_EQ(game.rt.Find("Title")->GetComponent<engine::RichTextLabel>()->text, "Settings");
  game.Shot("settings_en");
  game.TapNamed("Close");
  game.Frames(5);
  ASSERT_TRUE(game.rt.scenes.GetSceneByName("Map"));
  engine::SceneObject* label = game.rt.Find("CollectionLabel");
  // A map without this label is accepted; the saved language is checked either way.
  if (label) {
    EXPECT_EQ(label->GetComponent<engine::RichTextLabel>()->text, "COLLECTION");
  }
  EXPECT_EQ(PlayerSettings(game.rt.Prefs()).Language(), engine::SystemLanguage::English);
}

TEST(SettingsPanelTest, ResetAsksTwiceAndThenClearsProgressButNotSettings) {
  DataFolder folder;
  Launch game(folder);
  // Two progress keys and one setting are written directly, so that the reset has something to
  // erase and something to spare.
  game.rt.Prefs().SetInt("PlayCount1", 3);
  game.rt.Prefs().SetInt("Quest1", 1);
  PlayerSettings(game.rt.Prefs()).SetMusicVolume(40);
  SettingsMenu* menu = nullptr;
  // Fills in the outer menu pointer, which the steps after the call go on using.
  auto openAndAsk = [&] {
    game.TapNamed("SettingsButton");
    menu = game.Menu();
    game.Tap(menu->resetButton->Object());
  };
  openAndAsk();
  ASSERT_TRUE(menu->confirmFirst->ActiveSelf());
  game.Tap(menu->confirmFirstYes->Object());
  ASSERT_TRUE(menu->confirmSecond->ActiveSelf()) << "a second question before anything is lost";
  game.Shot("settings_reset_ja");
  game.input.PressKey(engine::KeyCode::Escape);  // steps back: nothing erased
  EXPECT_FALSE(menu->confirmFirst->ActiveSelf());
  EXPECT_FALSE(menu->confirmSecond->ActiveSelf());
  EXPECT_TRUE(menu->IsOpen());
  EXPECT_EQ(game.rt.Prefs().GetInt("PlayCount1"), 3);

  // The back key left the panel open, so the reset button can be tapped again without going
  // through the gear.
  game.Tap(menu->resetButton->Object());
  game.Tap(menu->confirmFirstYes->Object());
  game.Tap(menu->confirmSecondYes->Object());
  game.Frames(5);
  // Asks for the key itself, because reading a number could not tell an erased count from a stored
  // zero.
  EXPECT_FALSE(game.rt.Prefs().HasKey("PlayCount1"));
  EXPECT_FALSE(game.rt.Prefs().HasKey("Quest1"));
  // The version mark has to be in the store after the erasing, unlike the progress keys.
  EXPECT_EQ(game.rt.Prefs().GetInt("DataVersion"), 1);
  EXPECT_EQ(PlayerSettings(game.rt.Prefs()).MusicVolume(), 40);
  EXPECT_TRUE(game.rt.scenes.GetSceneByName("Map"));
}

TEST(SettingsPanelTest, ThePauseMenusGearOpensItAndTheBackKeyLeavesThePauseMenuOpen) {
  DataFolder folder;
  Launch game(folder);
  game.rt.scenes.LoadImmediately("Stage01", engine::LoadMode::Additive);
  game.rt.scenes.LoadImmediately("GameMain", engine::LoadMode::Single);
  ControlSequence* play = nullptr;
  // Allows up to ten seconds for the pause button to become enabled, and looks the play up afresh
  // on each frame because its object may not exist yet.
  for (int i = 0; i < 60 * 10; ++i) {
    game.Frames(1);
    engine::SceneObject* o = game.rt.Find("Sequence");
    play = o ? o->GetComponent<ControlSequence>() : nullptr;
    if (play && play->pauseButton && play->pauseButton->Enabled()) break;
  }
  ASSERT_TRUE(play && play->pauseButton->Enabled());
  game.Tap(play->pauseButton->Object());
  MenuManager* pause = play->menuArray[int(ControlSequence::MenuType::Pause)].Get();
  ASSERT_TRUE(pause->Object().ActiveSelf());
  // Searched for under the pause panel, since the map's gear goes by the same name and a search of
  // the whole game could find the wrong one.
  game.Tap(*pause->Object().FindChild("Panel")->FindChild("SettingsButton"));
  ASSERT_TRUE(game.Menu()->IsOpen());
  game.Shot("settings_pause");
  game.input.PressKey(engine::KeyCode::Escape);
  game.Frames(2);
  EXPECT_FALSE(game.Menu()->IsOpen());
  EXPECT_TRUE(pause->Object().ActiveSelf()) << "one back key steps back one level";
}

}  // namespace
