#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

#include "engine/input/KeyCode.h"
#include "engine/ui/Button.h"
#include "engine/window/Window.h"
#include "game/ads/AdsFolder.h"
#include "game/ads/GoogleMobileAdsBanner.h"
#include "game/data/QuestDataCell.h"
#include "game/play/PlayWorld.h"
#include "game/play/TextBase.h"

namespace play_flow_test {
namespace {

using Menu = ControlSequence::MenuType;

engine::BannerView& Banner(engine::Runtime& rt, engine::Ref<GoogleMobileAdsBanner> AdsFolder::*which) {
  return *(GlobalParam::ads(rt)->*which)->Banner();
}

class PlayController : public ::testing::Test {
 protected:
  void StartGame() {
    w.StartPlay();
    ASSERT_TRUE(w.RunUntil("Game"));
  }
  /// The menu that is open, or none.
  std::string OpenMenu() const {
    std::string open;
    for (Menu m : {Menu::Pause, Menu::Reward, Menu::Resume})
      if (w.MenuOpen(m)) open += (open.empty() ? "" : "+") + std::string(engine::Enum<Menu>::Name(m));
    return open.empty() ? "none" : open;
  }

  PlayWorld w;
};

TEST_F(PlayController, OpensOneMenuAtATimeWithGameTimeStopped) {
  StartGame();
  w.sequence->ShowMenu(Menu::Pause, true);
  EXPECT_EQ(OpenMenu(), "Pause");
  EXPECT_EQ(w.rt.time.timeScale, 0);
  w.sequence->ShowMenu(Menu::Reward, true);
  EXPECT_EQ(OpenMenu(), "Pause");
  // Game time and the timed state stand still while the menu is open.
  const std::string before = w.Text(ControlSequence::TextType::Time);
  w.Seconds(3);
  EXPECT_EQ(w.Text(ControlSequence::TextType::Time), before);
  EXPECT_TRUE(w.sequence->HideMenu());
  EXPECT_EQ(OpenMenu(), "none");
  EXPECT_EQ(w.rt.time.timeScale, 1);
  EXPECT_FALSE(w.sequence->HideMenu());
  // Closing sets the time scale back whatever else is open.
  w.sequence->ShowMenu(Menu::Reward, true);
  w.sequence->ShowMenu(Menu::Pause, false);
  EXPECT_EQ(OpenMenu(), "Reward");
  EXPECT_EQ(w.rt.time.timeScale, 1);
}

TEST_F(PlayController, PauseRequestsCountOnlyWhileTheStateAllowsPausing) {
  w.StartPlay();
  ASSERT_EQ(w.State(), "Ready");
  w.sequence->ShowPauseMenu(true);
  EXPECT_EQ(OpenMenu(), "none");
  ASSERT_TRUE(w.RunUntil("Game"));
  // The player's tap on the pause button.
  w.input.Tap(
      w.input.ToScreen(w.sequence->pauseButton->GetComponent<engine::RectTransform>()->WorldPosition()));
  EXPECT_EQ(OpenMenu(), "Pause");
  w.MenuButton(Menu::Pause, "Continue").Click();
  EXPECT_EQ(OpenMenu(), "none");
  EXPECT_EQ(w.rt.time.timeScale, 1);
}

TEST_F(PlayController, TheBackKeyInEachKindOfState) {
  int pausePresses = 0;
  w.StartPlay();
  w.sequence->pauseButton->onClick.AddListener([&] { ++pausePresses; });

  // A state without pausing and no menu: nothing.
  w.input.PressKey(engine::KeyCode::Escape);
  EXPECT_EQ(OpenMenu(), "none");
  EXPECT_EQ(pausePresses, 0);

  // The game without a menu: the pause button is pressed.
  ASSERT_TRUE(w.RunUntil("Game"));
  w.input.PressKey(engine::KeyCode::Escape);
  EXPECT_EQ(OpenMenu(), "Pause");
  EXPECT_EQ(w.rt.time.timeScale, 0);
  EXPECT_EQ(pausePresses, 1);

  // The game with the pause menu open: the menu closes, the button is not pressed.
  w.input.PressKey(engine::KeyCode::Escape);
  EXPECT_EQ(OpenMenu(), "none");
  EXPECT_EQ(w.rt.time.timeScale, 1);
  EXPECT_EQ(pausePresses, 1);

  // The reward offer: its cancel button is pressed and the play goes on without the reward.
  w.Enter("Reward");
  w.sequence->ShowMenu(Menu::Reward, true);
  w.input.PressKey(engine::KeyCode::Escape);
  w.Frames(1);
  EXPECT_EQ(w.State(), "Over");
  EXPECT_EQ(OpenMenu(), "none");

  // The result: nothing.
  w.Enter("Result");
  w.input.PressKey(engine::KeyCode::Escape);
  EXPECT_EQ(OpenMenu(), "none");
  EXPECT_EQ(w.State(), "Result");
  EXPECT_EQ(pausePresses, 1);
}

TEST_F(PlayController, ReturningDuringAStateWithoutPausingOpensNothing) {
  w.StartPlay();
  w.Seconds(0.5f);
  w.Enter("Result");
  w.rt.NotifyApplicationPause(true);
  w.rt.NotifyApplicationPause(false);
  EXPECT_EQ(OpenMenu(), "none");
}

TEST_F(PlayController, TheQuestBelongsToThePlayStartedWithIt) {
  std::shared_ptr<QuestDataCell> quest = GlobalParam::questData(w.rt)->GetNextQuest();
  w.StartPlay(quest);
  EXPECT_EQ(w.sequence->questCell, quest);
  EXPECT_FALSE(GlobalParam::questData(w.rt)->currentQuest);
  EXPECT_EQ(w.sequence->stageCell->type, StageDataTypes::StageType::Tsukiji);
  EXPECT_TRUE(w.sequence->stageCell->scene == "Stage01");
  w.StartPlay();
  EXPECT_FALSE(w.sequence->questCell);
}

TEST_F(PlayController, AdoptsTheStageSceneIntoThePlay) {
  w.StartPlay();
  engine::SceneObject* stage = w.rt.Find("Stage");
  ASSERT_TRUE(stage);
  EXPECT_TRUE(stage->ActiveSelf());
  EXPECT_EQ(stage->GetScene(), w.sequence->Object().GetScene());
}

TEST_F(PlayController, MenuLabelsFollowTheLanguageAndAnEmptyTextKeepsTheScenesLabels) {
  struct Case {
    bool english;
    const char* title;
    const char* cont;
    const char* back;
  };
  for (const Case& c : {Case{true, "PAUSE", "CONTINUE", "BACK TO MAP"},
                        Case{false, "ポーズ", "つづける", "マップにもどる"}}) {
    w.SetEnglish(c.english);
    StartGame();
    w.sequence->ShowMenu(Menu::Pause, true);
    w.Frames(1);
    engine::SceneObject& menu = w.Menu(Menu::Pause).Object();
    EXPECT_EQ(menu.FindChild("Panel")->GetComponent<TextBase>()->text(), c.title);
    EXPECT_EQ(menu.FindChild("Continue")->GetComponent<TextBase>()->text(), c.cont);
    EXPECT_EQ(menu.FindChild("BackToMap")->GetComponent<TextBase>()->text(), c.back);
    w.sequence->HideMenu();
  }

  engine::SceneObject& menuObject = w.rt.CreateObject("Plain");
  menuObject.SetActive(false);
  menuObject.AddComponent<MenuManager>();
  engine::SceneObject& child = menuObject.AddChild("Label");
  child.AddComponent<engine::RichTextLabel>().text = "kept";
  child.AddComponent<TextBase>();
  menuObject.SetActive(true);
  w.Frames(1);
  EXPECT_EQ(child.GetComponent<TextBase>()->text(), "kept");
}

// Returning from the background during the game: the resume menu only with a loaded rectangle banner,
// which then shows in place of the play's banner.
struct ResumeCase {
  const char* adFlag;
  bool pauseOpen;
  const char* expected;
};

class PlayResume : public ::testing::TestWithParam<ResumeCase> {};

TEST_P(PlayResume, OpensTheResumeMenuOnlyWithALoadedRectangleBanner) {
  const ResumeCase& c = GetParam();
  PlayWorld w(c.adFlag);
  w.StartPlay();
  ASSERT_TRUE(w.RunUntil("Game"));
  const bool loaded = std::string(c.adFlag).empty();
  ASSERT_EQ(w.Menu(Menu::Resume).IsAdsLoadDone(), loaded);
  if (c.pauseOpen) w.sequence->ShowMenu(Menu::Pause, true);
  w.rt.NotifyApplicationPause(true);
  w.rt.NotifyApplicationPause(false);
  std::string open = "none";
  for (Menu m : {Menu::Pause, Menu::Reward, Menu::Resume})
    if (w.MenuOpen(m)) open = engine::Enum<Menu>::Name(m);
  EXPECT_EQ(open, c.expected);
  EXPECT_EQ(w.rt.time.timeScale, 0);
  EXPECT_EQ(Banner(w.rt, &AdsFolder::rectangleBanner).IsVisible(), std::string(c.expected) == "Resume");
  if (std::string(c.expected) != "Resume") return;
  EXPECT_FALSE(Banner(w.rt, &AdsFolder::bottomLeftBanner).IsVisible());
  w.MenuButton(Menu::Resume, "Continue").Click();
  EXPECT_EQ(w.rt.time.timeScale, 1);
  EXPECT_FALSE(Banner(w.rt, &AdsFolder::rectangleBanner).IsVisible());
  EXPECT_TRUE(Banner(w.rt, &AdsFolder::bottomLeftBanner).IsVisible());
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayResume,
                         ::testing::Values(ResumeCase{"", false, "Resume"}, ResumeCase{"", true, "Resume"},
                                           ResumeCase{"fill=0", false, "Pause"},
                                           ResumeCase{"fill=0", true, "Pause"}));

TEST(PlayResumeNotice, AResumeWithoutAPauseBeforeItOpensNothing) {
  PlayWorld w;
  w.StartPlay();
  ASSERT_TRUE(w.RunUntil("Game"));
  w.rt.NotifyApplicationPause(false);
  EXPECT_FALSE(w.MenuOpen(Menu::Resume));
  EXPECT_FALSE(w.MenuOpen(Menu::Pause));
}

// The resume menu's Continue answers a finger on it in a window of every shape: letterboxed above and
// below as on a tall phone, at the sides, or not at all. The finger goes the whole way a device's does:
// an SDL event in window coordinates, the window's mapping into the screen, the UI hit test.
struct WindowShape {
  int width, height;
  friend std::ostream& operator<<(std::ostream& os, const WindowShape& s) {
    return os << s.width << "x" << s.height;
  }
};

class ResumeTap : public ::testing::TestWithParam<WindowShape> {};

TEST_P(ResumeTap, ContinueAnswersAFingerThroughTheWindow) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  PlayWorld w;
  engine::Window::Settings settings;
  settings.width = GetParam().width;
  settings.height = GetParam().height;
  settings.vsync = false;
  std::string error;
  std::unique_ptr<engine::Window> window = engine::Window::Open(w.rt, settings, error);
  ASSERT_TRUE(window) << error;
  auto frame = [&] {
    ASSERT_TRUE(window->PumpEvents());
    w.Frames(1);
    window->Present();
  };
  frame();
  w.StartPlay();
  for (int i = 0; i < 60 * 10 && w.State() != "Game"; ++i) frame();
  ASSERT_EQ(w.State(), "Game");
  w.rt.NotifyApplicationPause(true);
  w.rt.NotifyApplicationPause(false);
  ASSERT_TRUE(w.MenuOpen(Menu::Resume));
  frame();

  const engine::Rect r =
      engine::RectTransform::Of(w.MenuButton(Menu::Resume, "Continue").Object()).ScreenRect();
  const SDL_Rect area = window->ScreenArea();
  int dw = 0, dh = 0;
  SDL_GetRendererOutputSize(window->Renderer(), &dw, &dh);
  for (Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
    // SDL's watchers rewrite the pushed event in place: a fresh one each time.
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 7;
    e.tfinger.windowID = SDL_GetWindowID(window->Handle());
    e.tfinger.x = (float(area.x) + r.x + r.width / 2) / float(dw);
    e.tfinger.y = (float(area.y) + float(area.h) - (r.y + r.height / 2)) / float(dh);
    SDL_PushEvent(&e);
    frame();
  }
  EXPECT_FALSE(w.MenuOpen(Menu::Resume));
  EXPECT_EQ(w.rt.time.timeScale, 1);
}

INSTANTIATE_TEST_SUITE_P(Windows, ResumeTap,
                         ::testing::Values(WindowShape{360, 640}, WindowShape{390, 844},
                                           WindowShape{900, 700}, WindowShape{540, 1400},
                                           WindowShape{1170, 2532}));

}  // namespace
}  // namespace play_flow_test
