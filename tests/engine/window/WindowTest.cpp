// The window on SDL's dummy video driver (no display needed): the letterboxed screen, pointer mapping,
// pause and resume, closing, and drawing through the attached renderer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/window/Letterbox.h"
#include "engine/window/Window.h"

namespace engine {
namespace {

struct FitCase {
  int width, height;
  SDL_Rect expected;
  // Lets gtest name a failing case by its size, such as 900x700, instead of dumping its bytes.
  friend std::ostream& operator<<(std::ostream& os, const FitCase& c) {
    return os << c.width << "x" << c.height;
  }
};

class LetterboxFit : public testing::TestWithParam<FitCase> {};

// At 900x700 the height decides: 700 * 9 / 16 = 393.75, rounded to 394, and (900 - 394) / 2 = 253
// is left on either side. At 500x2000 the width decides: 500 * 16 / 9 gives 889, and the odd
// remainder of 1111 puts y at 555. A width of 0 gives an empty rectangle.
TEST_P(LetterboxFit, LargestCentredNineBySixteen) {
  const FitCase& c = GetParam();
  SDL_Rect r = Letterbox::Fit(c.width, c.height);
  EXPECT_EQ(r.x, c.expected.x);
  EXPECT_EQ(r.y, c.expected.y);
  EXPECT_EQ(r.w, c.expected.w);
  EXPECT_EQ(r.h, c.expected.h);
}

INSTANTIATE_TEST_SUITE_P(Drawables, LetterboxFit,
                         testing::Values(FitCase{540, 960, {0, 0, 540, 960}},
                                         FitCase{1080, 1920, {0, 0, 1080, 1920}},
                                         FitCase{900, 700, {253, 0, 394, 700}},
                                         FitCase{500, 2000, {0, 555, 500, 889}},
                                         FitCase{0, 960, {0, 0, 0, 0}}));

// Keeps the pause calls in order, so that a repeated call shows as well as a missing one.
class PauseProbe : public Component {
 public:
  void OnApplicationPause(bool paused) override { calls.push_back(paused); }
  std::vector<bool> calls;
};

// Opens a 900x700 window, whose screen area is 394x700 at x = 253. The numbers in the tests below
// follow from that.
class WindowTest : public testing::Test {
 protected:
  void SetUp() override {
    // Has to be set before the window is opened, since SDL reads it when its video starts. The 1
    // replaces a value already in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    Window::Settings settings;
    settings.width = 900;
    settings.height = 700;
    settings.vsync = false;
    // Given for a 1080x1920 screen: full width, with 96 left free at the bottom and at the top.
    settings.safeArea = Rect{0, 96, 1080, 1728};
    std::string error;
    window = Window::Open(rt, settings, error);
    // A fatal failure in SetUp keeps gtest from running the test body, so the tests can use window
    // without a check.
    ASSERT_TRUE(window) << error;
  }

  // Takes a copy, because the event is stamped here and SDL may change it while it is pushed.
  void Push(SDL_Event e) {
    e.common.timestamp = SDL_GetTicks();
    SDL_PushEvent(&e);
  }
  void PushWindowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(window->Handle());
    e.window.event = id;
    Push(e);
  }

  // Members are destroyed in reverse order: the window goes first, while the runtime it was opened
  // with still exists.
  Runtime rt;
  std::unique_ptr<Window> window;
};

TEST_F(WindowTest, ScreenIsTheLetterboxedAreaWithTheSafeAreaScaled) {
  EXPECT_EQ(rt.screen.width, 394);
  EXPECT_EQ(rt.screen.height, 700);
  EXPECT_EQ(window->ScreenArea().x, 253);
  // The screen is 700 high instead of 1920, so 96 becomes 35 and the height of 1728 becomes 630.
  EXPECT_NEAR(rt.screen.safeArea.y, 96 * 700 / 1920.0f, 1e-3);
  EXPECT_NEAR(rt.screen.safeArea.height, 1728 * 700 / 1920.0f, 1e-3);
  EXPECT_NEAR(rt.screen.safeArea.width, 394, 1e-3);
}

TEST_F(WindowTest, PointerPositionsAreMappedIntoTheScreenFromItsBottomLeft) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = SDL_GetWindowID(window->Handle());
  // 100 to the right of the left bar, which is 253 wide.
  e.motion.x = 253 + 100;
  // SDL counts y from the top and the screen from the bottom: 700 - 200 = 500.
  e.motion.y = 200;
  Push(e);
  ASSERT_TRUE(window->PumpEvents());
  // The pointer is read after a step, once the runtime has taken in the pumped event.
  rt.Step(1.0f / 60);
  glm::vec2 p = rt.Service<Input>().MousePosition();
  EXPECT_NEAR(p.x, 100, 1);
  EXPECT_NEAR(p.y, 500, 1);
}

// Two reasons to pause overlap here. The second must not pause again, and the application resumes
// when both are gone, so the probe sees one true and one false.
TEST_F(WindowTest, FocusAndMinimisingPauseAndResumeOnce) {
  auto& probe = rt.CreateObject("probe").AddComponent<PauseProbe>();
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  window->PumpEvents();
  EXPECT_TRUE(rt.app.IsPaused());
  PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  window->PumpEvents();
  EXPECT_TRUE(window->IsPaused());  // still without the focus
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  window->PumpEvents();
  EXPECT_EQ(probe.calls, (std::vector<bool>{true, false}));
  EXPECT_FALSE(rt.app.IsPaused());
}

TEST_F(WindowTest, ClosingEndsTheLoop) {
  // An open window answers true first, so the false below comes from the close event.
  EXPECT_TRUE(window->PumpEvents());
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  EXPECT_FALSE(window->PumpEvents());
  EXPECT_TRUE(window->IsClosed());
}

TEST_F(WindowTest, FramesDrawThroughTheWindowsRenderer) {
  rt.CreateObject("Main Camera").AddComponent<Camera>().isMain = true;
  Renderer& renderer = rt.Service<Renderer>();
  ASSERT_EQ(renderer.Target(), window->Renderer());
  rt.Step(1.0f / 60);
  window->Present();
  EXPECT_EQ(renderer.LastFrame().cameras, 1);
  auto screen = renderer.ReadScreen();
  ASSERT_TRUE(screen);
  // The picture has the size of the letterboxed area, not of the 900x700 window.
  EXPECT_EQ(screen->width, 394);
  EXPECT_EQ(screen->height, 700);
  // The renderer service outlives the window and must let go of it when the window is destroyed.
  window.reset();
  EXPECT_FALSE(renderer.IsAttached());
}

// A finger reaches the same screen point in a window of any shape, before the first frame (SDL's
// renderer viewport is the whole window) and after one (the renderer leaves it on the screen area, and
// SDL maps fingers into it as they are queued).
struct FingerCase {
  int width, height;
  friend std::ostream& operator<<(std::ostream& os, const FingerCase& c) {
    return os << c.width << "x" << c.height;
  }
};

// Apart from WindowTest, because the window size comes from the parameter and the window is opened
// in the test body.
class WindowFingers : public testing::TestWithParam<FingerCase> {};

TEST_P(WindowFingers, LandOnTheSameScreenPointWhateverViewportDrawingLeft) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  Runtime rt;
  rt.CreateObject("Main Camera").AddComponent<Camera>().isMain = true;
  Window::Settings settings;
  settings.width = GetParam().width;
  settings.height = GetParam().height;
  settings.vsync = false;
  std::string error;
  auto window = Window::Open(rt, settings, error);
  ASSERT_TRUE(window) << error;
  const SDL_Rect area = window->ScreenArea();
  int dw = 0, dh = 0;
  SDL_GetRendererOutputSize(window->Renderer(), &dw, &dh);
  // A point a fifth of the screen from its left and a quarter from its bottom.
  const glm::vec2 screen(area.w * 0.2f, area.h * 0.25f);
  // The first pass sends the finger before a frame is drawn, the second after one drawn and
  // presented frame.
  for (int frames = 0; frames < 2; ++frames) {
    if (frames) {
      rt.Step(1.0f / 60);
      window->Present();
    }
    // SDL's watchers rewrite a pushed event in place: a fresh one each time.
    auto push = [&](Uint32 type) {
      SDL_Event e{};
      e.type = type;
      e.tfinger.touchId = 1;
      e.tfinger.fingerId = 10 + frames;
      // SDL gives finger positions as fractions of the whole window, from its top left. At 900x700
      // the screen point (78.8, 175) becomes x = (253 + 78.8) / 900 = 0.369 and y = (700 - 175) /
      // 700 = 0.75.
      e.tfinger.x = (float(area.x) + screen.x) / float(dw);
      e.tfinger.y = (float(area.y) + float(area.h) - screen.y) / float(dh);
      e.tfinger.windowID = SDL_GetWindowID(window->Handle());
      SDL_PushEvent(&e);
    };
    push(SDL_FINGERDOWN);
    ASSERT_TRUE(window->PumpEvents());
    rt.Step(1.0f / 60);
    Input& input = rt.Service<Input>();
    ASSERT_EQ(input.TouchCount(), 1) << frames << " frames drawn";
    EXPECT_NEAR(input.GetTouch(0).position.x, screen.x, 1) << frames << " frames drawn";
    EXPECT_NEAR(input.GetTouch(0).position.y, screen.y, 1) << frames << " frames drawn";
    EXPECT_TRUE(input.TouchSupported());
    // Lifted and stepped, so that the next pass starts without a touch and its count of 1 holds.
    push(SDL_FINGERUP);
    window->PumpEvents();
    rt.Step(1.0f / 60);
  }
}

// One window is exactly 9:16, two are taller with bars above and below, and one is wider with bars
// at the sides.
INSTANTIATE_TEST_SUITE_P(Windows, WindowFingers,
                         testing::Values(FingerCase{540, 960}, FingerCase{390, 844}, FingerCase{900, 700},
                                         FingerCase{1170, 2532}));

}  // namespace
}  // namespace engine
