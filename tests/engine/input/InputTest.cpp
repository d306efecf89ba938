/*
 * Checks how single input events become per-frame state: touches with phases, and down, held and
 * up flags for buttons and keys. The first tests queue scripted events, step the runtime, and
 * compare what a probe component or the input service reports frame by frame. The later ones need
 * no runtime: they build SDL events by hand, check the translation of each into an engine event,
 * and then push finger events into the event source and gather them into a frame.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/input/EventInputSource.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"

namespace {

using engine::InputEvent;
using engine::TouchPhase;

constexpr float kFrame = 1.0f / 60;

// Records what the per-frame hooks read, to show the input is gathered before them.
class Probe : public engine::Component {
 public:
  // One entry per step, so the index is the frame number that the tests pass to Queue: an event
  // queued for frame 2 shows in frames[2].
  std::vector<std::vector<engine::Touch>> frames;
  std::vector<std::array<bool, 3>> mouse;  // down, held, up of button 0
  void Update() override {
    auto& in = Rt().Service<engine::Input>();
    frames.push_back(in.Touches());
    mouse.push_back({in.GetMouseButtonDown(0), in.GetMouseButton(0), in.GetMouseButtonUp(0)});
  }
};

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    script = &rt.Service<engine::Input>().UseScriptedSource();
    probe = &rt.CreateObject("Probe").AddComponent<Probe>();
    // This step would leave an entry of its own in the probe, so both lists are cleared after it
    // and the first step of a test becomes entry 0.
    rt.Step(kFrame);  // the probe starts
    probe->frames.clear();
    probe->mouse.clear();
  }
  // Gives one phase per recorded frame, with a filler where the finger is not in the list, so gaps
  // before and after a touch can be compared too. A finger listed twice in one frame would add two
  // entries and make the result too long.
  std::vector<TouchPhase> Phases(int finger = 0) {
    std::vector<TouchPhase> out;
    for (auto& frame : probe->frames) {
      bool seen = false;
      for (auto& t : frame)
        if (t.fingerId == finger) {
          out.push_back(t.phase);
          seen = true;
        }
      if (!seen) out.push_back(static_cast<TouchPhase>(-1));
    }
    return out;
  }
  engine::Runtime rt;
  engine::ScriptedInputSource* script = nullptr;
  Probe* probe = nullptr;
};

// The filler that Phases puts in for a frame without the finger; the two values have to stay the
// same.
constexpr auto kNone = static_cast<TouchPhase>(-1);

TEST_F(InputTest, AFingerBeginsMovesStaysAndEndsOverFrames) {
  script->Queue(0, InputEvent::FingerDown(0, {100, 200}));
  script->Queue(1, InputEvent::FingerMove(0, {110, 190}));
  // Frame 2 has no event and frame 3 has a move of zero length, and both must read as stationary:
  // the phase depends on the distance moved, not on an event having come.
  script->Queue(3, InputEvent::FingerMove(0, {110, 190}));  // reported where it already was: still
  script->Queue(4, InputEvent::FingerUp(0, {120, 180}));
  for (int i = 0; i < 6; ++i) rt.Step(kFrame);
  EXPECT_EQ(Phases(), (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary,
                                               TouchPhase::Stationary, TouchPhase::Ended, kNone}));
  EXPECT_EQ(probe->frames[1][0].deltaPosition, glm::vec2(10, -10));
  EXPECT_EQ(probe->frames[4][0].position, glm::vec2(120, 180));
  // The lift carries a position of its own, so the ending frame still has a movement: (120, 180) -
  // (110, 190) = (10, -10).
  EXPECT_EQ(probe->frames[4][0].deltaPosition, glm::vec2(10, -10));
}

// Both events arrive before the first step. The end is held over to the next frame, so code that
// watches phases sees a beginning and an end, and the lift's position, 105, comes with the end.
TEST_F(InputTest, ATouchShorterThanAFrameStillBeginsThenEnds) {
  script->Push(InputEvent::FingerDown(0, {100, 200}));
  script->Push(InputEvent::FingerUp(0, {105, 200}));
  for (int i = 0; i < 3; ++i) rt.Step(kFrame);
  EXPECT_EQ(Phases(), (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended, kNone}));
  EXPECT_EQ(probe->frames[1][0].position, glm::vec2(105, 200));
}

TEST_F(InputTest, TwoFingersAndACancel) {
  script->Queue(0, InputEvent::FingerDown(0, {1, 1}));
  script->Queue(1, InputEvent::FingerDown(1, {2, 2}));
  script->Queue(2, InputEvent::FingerCancel(0, {1, 1}));
  script->Queue(2, InputEvent::FingerUp(1, {2, 2}));
  for (int i = 0; i < 4; ++i) rt.Step(kFrame);
  EXPECT_EQ(Phases(0), (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Stationary,
                                                TouchPhase::Canceled, kNone}));
  // Finger 1 goes down in frame 1, so its list starts with a filler; frame 1 is also where both
  // fingers are listed at once.
  EXPECT_EQ(Phases(1), (std::vector<TouchPhase>{kNone, TouchPhase::Began, TouchPhase::Ended, kNone}));
  EXPECT_EQ(probe->frames[1].size(), 2u);
}

TEST_F(InputTest, MouseButtonFlagsOverFramesAndWithinOne) {
  script->SetTouchSupported(false);
  script->Queue(0, InputEvent::MouseDown(0, {10, 20}));
  script->Queue(2, InputEvent::MouseUp(0, {30, 40}));
  script->Queue(4, InputEvent::MouseDown(0, {50, 60}));  // pressed and released between two frames
  script->Queue(4, InputEvent::MouseUp(0, {50, 60}));
  for (int i = 0; i < 6; ++i) rt.Step(kFrame);
  using F = std::array<bool, 3>;
  // Each row is down, held, up. Held is true in the frame of the press but false in the frame of
  // the release. In row 4 press and release share a frame: down and up are both set while held is
  // false, so code that reads held alone misses such a click.
  EXPECT_EQ(probe->mouse, (std::vector<F>{{true, true, false},
                                          {false, true, false},
                                          {false, false, true},
                                          {false, false, false},
                                          {true, false, true},
                                          {false, false, false}}));
  EXPECT_FALSE(rt.Service<engine::Input>().TouchSupported());
  // The position outlasts the button: it is still that of the last event, one frame after it.
  EXPECT_EQ(rt.Service<engine::Input>().MousePosition(), glm::vec2(50, 60));
}

TEST_F(InputTest, KeysGoDownStayAndComeUp) {
  auto& in = rt.Service<engine::Input>();
  script->Queue(0, InputEvent::KeyDown(engine::KeyCode::Escape));
  script->Queue(1, InputEvent::KeyDown(engine::KeyCode::Escape));  // a repeat: still held, not down again
  script->Queue(2, InputEvent::KeyUp(engine::KeyCode::Escape));
  std::vector<std::array<bool, 3>> seen;
  for (int i = 0; i < 4; ++i) {
    rt.Step(kFrame);
    seen.push_back({in.GetKeyDown(engine::KeyCode::Escape), in.GetKey(engine::KeyCode::Escape),
                    in.GetKeyUp(engine::KeyCode::Escape)});
  }
  using F = std::array<bool, 3>;
  EXPECT_EQ(seen,
            (std::vector<F>{
                {true, true, false}, {false, true, false}, {false, false, true}, {false, false, false}}));
  EXPECT_FALSE(in.GetKeyDown(engine::KeyCode::Return));
}

// Input must be readable with no source chosen, and a button number as high as 7 has to give
// false.
TEST(InputWithoutSource, EveryFrameIsEmpty) {
  engine::Runtime rt;
  auto& in = rt.Service<engine::Input>();
  rt.Step(kFrame);
  EXPECT_EQ(in.TouchCount(), 0);
  EXPECT_FALSE(in.GetMouseButton(0));
  EXPECT_FALSE(in.GetMouseButton(7));
}

// SDL keeps motion and button data in different members of one union, so the type decides which is
// filled. The button argument has no effect on a motion event.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    e.button.which = which;
  }
  return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, with y growing downwards, not
// in pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat;
  return e;
}

TEST(EventInputSource, TranslatesSdlEventsToBottomLeftScreenPixels) {
  using T = InputEvent::Type;
  // The mouse rows with a {0, 0} window expect pixels taken as they are, with y turned over: 20
  // from the top of 1920 gives 1900. With a 540 x 960 window the point is scaled first: (270, 480)
  // becomes (540, 960), and 1920 - 960 is 960 again. Fingers scale by the screen: 0.25 gives x 270
  // and y 1920 - 480 = 1440. In rows where translated is false, the columns after it are not
  // compared.
  struct Case {
    const char* name;
    SDL_Event event;
    glm::ivec2 window;
    bool translated;
    T type;
    int64_t id;
    glm::vec2 position;
    engine::KeyCode key;
  } cases[] = {
      {"mouse down top left", Mouse(SDL_MOUSEBUTTONDOWN, 0, 0), {0, 0}, true, T::MouseDown, 0, {0, 1920}, {}},
      {"mouse up bottom right",
       Mouse(SDL_MOUSEBUTTONUP, 1080, 1920),
       {0, 0},
       true,
       T::MouseUp,
       0,
       {1080, 0},
       {}},
      {"right button",
       Mouse(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_RIGHT),
       {0, 0},
       true,
       T::MouseDown,
       1,
       {10, 1900},
       {}},
      {"half-size window",
       Mouse(SDL_MOUSEMOTION, 270, 480),
       {540, 960},
       true,
       T::MouseMove,
       0,
       {540, 960},
       {}},
      {"mouse made from a touch",
       Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
       {0, 0},
       false,
       T::MouseDown,
       0,
       {},
       {}},
      {"finger down",
       Finger(SDL_FINGERDOWN, 77, 0.25f, 0.25f),
       {0, 0},
       true,
       T::FingerDown,
       77,
       {270, 1440},
       {}},
      {"finger motion", Finger(SDL_FINGERMOTION, 77, 1, 1), {0, 0}, true, T::FingerMove, 77, {1080, 0}, {}},
      {"finger up", Finger(SDL_FINGERUP, 77, 0.5f, 0), {0, 0}, true, T::FingerUp, 77, {540, 1920}, {}},
      {"escape", Key(SDL_KEYDOWN, SDLK_ESCAPE), {0, 0}, true, T::KeyDown, 0, {}, engine::KeyCode::Escape},
      {"back key", Key(SDL_KEYUP, SDLK_AC_BACK), {0, 0}, true, T::KeyUp, 0, {}, engine::KeyCode::Escape},
      {"letter", Key(SDL_KEYDOWN, SDLK_q), {0, 0}, true, T::KeyDown, 0, {}, engine::KeyCode::Q},
      {"key repeat", Key(SDL_KEYDOWN, SDLK_ESCAPE, 1), {0, 0}, false, T::KeyDown, 0, {}, {}},
      {"unmapped key", Key(SDL_KEYDOWN, SDLK_CAPSLOCK), {0, 0}, false, T::KeyDown, 0, {}, {}},
  };
  for (const auto& c : cases) {
    auto e = engine::EventInputSource::Translate(c.event, c.window, {1080, 1920});
    ASSERT_EQ(e.has_value(), c.translated) << c.name;
    // Rows that expect no event stop here, since the checks below read the value inside the
    // optional.
    if (!e) continue;
    EXPECT_EQ(e->type, c.type) << c.name;
    EXPECT_EQ(e->id, c.id) << c.name;
    EXPECT_EQ(e->position, c.position) << c.name;
    EXPECT_EQ(e->key, c.key) << c.name;
  }
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_FALSE(engine::EventInputSource::Translate(quit, {0, 0}, {1080, 1920}));
}

TEST(EventInputSource, GivesFingersSmallNumbersWhileTheyAreDown) {
  engine::EventInputSource source;
  source.touchSupported = true;
  engine::InputFrame frame;
  // Reads the frame by reference, so each call shows the result of the latest Gather. The order of
  // the list is part of what is compared.
  auto ids = [&] {
    std::vector<std::pair<int, TouchPhase>> out;
    for (auto& t : frame.touches) out.emplace_back(t.fingerId, t.phase);
    return out;
  };
  source.PushSdlEvent(Finger(SDL_FINGERDOWN, 1000, 0.1f, 0.1f));
  source.PushSdlEvent(Finger(SDL_FINGERDOWN, 2000, 0.2f, 0.2f));
  source.Gather(frame);
  EXPECT_EQ(ids(), (std::vector<std::pair<int, TouchPhase>>{{0, TouchPhase::Began}, {1, TouchPhase::Began}}));
  // Number 0 is still taken in the frame that reports its end and becomes free after it. Finger
  // 3000 then gets 0 but stands behind finger 1, so the list follows the order of going down, not
  // the numbers.
  source.PushSdlEvent(Finger(SDL_FINGERUP, 1000, 0.1f, 0.1f));
  source.Gather(frame);
  EXPECT_EQ(ids(),
            (std::vector<std::pair<int, TouchPhase>>{{0, TouchPhase::Ended}, {1, TouchPhase::Stationary}}));
  source.PushSdlEvent(Finger(SDL_FINGERDOWN, 3000, 0.3f, 0.3f));    // takes the freed number
  source.PushSdlEvent(Finger(SDL_FINGERMOTION, 4000, 0.3f, 0.3f));  // never went down: ignored
  source.Gather(frame);
  EXPECT_EQ(ids(),
            (std::vector<std::pair<int, TouchPhase>>{{1, TouchPhase::Stationary}, {0, TouchPhase::Began}}));
  EXPECT_TRUE(frame.touchSupported);
}

}  // namespace
