// Closing the window from every screen: the run ends at once, the store keeps what was committed, the
// window's place is remembered, and no error line appears.
#include <SDL.h>
#include <gtest/gtest.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "app/Game.h"
#include "app/Options.h"
#include "engine/PrefStore.h"
#include "engine/ads/AdService.h"
#include "engine/anim/StateMachine.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "game/core/PlayerSettings.h"
#include "game/play/ControlSequence.h"
#include "game/play/MenuManager.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

struct Screen {
  const char* name;
  std::vector<const char*> args;
  // True on the frame the run has reached the screen; may also act, as a player would.
  std::function<bool(engine::Runtime&, long frame)> reached;
};

ControlSequence* Play(engine::Runtime& rt) {
  engine::SceneObject* obj = rt.Find("Sequence");
  return obj ? obj->GetComponent<ControlSequence>() : nullptr;
}

std::string PlayState(engine::Runtime& rt) {
  ControlSequence* play = Play(rt);
  if (!play) return "";
  return std::string(play->GetComponent<engine::StateMachine>()->CurrentStateInfo().name);
}

class WindowCloseTest : public testing::TestWithParam<Screen> {};

TEST_P(WindowCloseTest, ClosingTheWindowEndsTheRunAndKeepsTheStore) {
  const Screen& screen = GetParam();
  if (!SDL_getenv("DISPLAY")) GTEST_SKIP() << "needs an X display: ./test runs the tests under Xvfb";
  setenv("SDL_VIDEODRIVER", "x11", 1);  // a real window on the virtual display, not SDL's dummy driver
#if defined(__SANITIZE_ADDRESS__)
  // Xlib and the OpenGL driver keep small allocations past the window's end, on stacks the leak checker
  // cannot follow (no frame pointers). The game's own leaks are checked by the headless tests.
  __lsan_disable();
#endif
  const test_support::TempFolder folder("sushi-close-" + std::string(screen.name));
  const fs::path& dir = folder.Dir();
  std::vector<const char*> argv = {"sushi", "--data-dir", dir.c_str(), "--seed", "5", "--window", "270x480"};
  argv.insert(argv.end(), screen.args.begin(), screen.args.end());
  app::ParseResult parsed = app::ParseOptions(int(argv.size()), argv.data());
  ASSERT_FALSE(parsed.exitCode) << parsed.message;

  long closedAt = -1, lastFrame = -1;
  std::chrono::steady_clock::time_point closeTime;
  {
    app::Game game(parsed.options);
    game.onWindowFrame = [&](long frame) {
      lastFrame = frame;
      if (closedAt >= 0 || !screen.reached(game.Rt(), frame)) return;
      SDL_Event e{};
      e.type = SDL_QUIT;  // what the desktop's close of the game's only window comes to
      SDL_PushEvent(&e);
      closedAt = frame;
      closeTime = std::chrono::steady_clock::now();
    };
    EXPECT_EQ(game.Run(), 0);
  }
  // For the record (not a limit): from the close to everything torn down.
  const auto took =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - closeTime);
  RecordProperty("closeMilliseconds", int(took.count()));
  std::printf("closed from %s in %d ms\n", screen.name, int(took.count()));
  ASSERT_GE(closedAt, 0) << "the run never reached " << screen.name;
  EXPECT_EQ(lastFrame, closedAt) << "the run went on after the window closed";

  auto store = engine::OpenPrefStore(dir.string());
  EXPECT_TRUE(PlayerSettings(*store).Window().has_value()) << "the window's place is remembered";
  if (std::string(screen.name) == "Result") {
    EXPECT_GT(store->GetInt("PlayCount1"), 0) << "the result's records are committed";
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryScreen, WindowCloseTest,
    testing::Values(
        Screen{"Boot",
               {},
               [](engine::Runtime& rt, long f) { return f == 20 && rt.scenes.GetSceneByName("Boot"); }},
        Screen{"Map",
               {"--autoplay"},
               [](engine::Runtime& rt, long) { return rt.scenes.GetSceneByName("Map") != nullptr; }},
        Screen{"Play", {"--autoplay"}, [](engine::Runtime& rt, long) { return PlayState(rt) == "Game"; }},
        Screen{"Pause",
               {"--autoplay"},
               [](engine::Runtime& rt, long) {
                 ControlSequence* play = Play(rt);
                 if (!play || PlayState(rt) != "Game" || !play->pauseButton || !play->pauseButton->Enabled())
                   return false;
                 if (play->menuArray[int(ControlSequence::MenuType::Pause)]->Object().ActiveSelf())
                   return true;
                 play->pauseButton->Click();
                 return false;
               }},
        Screen{"Result", {"--autoplay"}, [](engine::Runtime& rt, long) { return PlayState(rt) == "Result"; }},
        Screen{"Collection",
               {"--scene", "Collection"},
               [](engine::Runtime& rt, long f) { return f == 30 && rt.scenes.GetSceneByName("Collection"); }},
        Screen{"FullScreenAd",
               {"--autoplay", "--ads", "fill=1,latency=0"},
               [](engine::Runtime& rt, long) {
                 return rt.Service<engine::AdService>().IsFullScreenAdShowing();
               }}),
    [](const testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

}  // namespace
