/*
 * Plays drags, taps, mouse presses and keys through the input driver and checks what a component
 * sees of them in its update. The fixture sets up a camera, the recording component and one
 * collider. The driver's calls run the frames themselves, so a test can read the records as soon
 * as a call returns. A touch meets the UI check first and the physics lookup after it, and the
 * records add up over a whole test.
 */
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/BoxCollider2D.h"
#include "engine/world/Physics2D.h"

namespace {

// A small touch table as the game's tracker keeps it: touches that begin over the UI are not followed.
class TouchTable : public engine::Component {
 public:
  struct Record {
    int finger;
    engine::TouchPhase phase;
    glm::vec3 world;
    std::string under;
  };
  std::vector<Record> records;
  void Update() override {
    auto& in = Rt().Service<engine::Input>();
    auto& ui = Rt().Service<engine::EventSystem>();
    for (const engine::Touch& t : in.Touches()) {
      // The UI is asked in the frame the touch begins and the answer holds until that touch ends,
      // so sliding off a button does not hand the touch to the world.
      if (t.phase == engine::TouchPhase::Began && ui.IsPointerOverUi(t.position)) {
        ignored.push_back(t.fingerId);
        continue;
      }
      if (std::find(ignored.begin(), ignored.end(), t.fingerId) != ignored.end()) {
        // Forgets the finger once its touch is over; otherwise a later touch with the same number
        // would be skipped too.
        if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled)
          std::erase(ignored, t.fingerId);
        continue;
      }
      glm::vec3 world = engine::Camera::Main(Rt())->ScreenToWorldPoint({t.position, 0});
      auto* hit = Rt().Service<engine::Physics2D>().OverlapPoint(glm::vec2(world));
      records.push_back({t.fingerId, t.phase, world, hit ? hit->Object().name : ""});
    }
  }
  std::vector<int> ignored;
};

class InputDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& camObj = rt.CreateObject("Main Camera");
    camObj.transform.SetPosition({0, 0, -10});
    camObj.AddComponent<engine::Camera>().isMain = true;
    table = &rt.CreateObject("Input").AddComponent<TouchTable>();
    auto& unit = rt.CreateObject("Unit");
    // The drag test ends at this point and begins at (-1, 1), clear of the box, so its last record
    // names the unit and its first has an empty name.
    unit.transform.SetPosition({2, -3, 0});
    unit.AddComponent<engine::BoxCollider2D>(glm::vec2(1, 1));
  }
  engine::Runtime rt;
  TouchTable* table = nullptr;
};

TEST_F(InputDriverTest, DragsBetweenWorldPointsOverFrames) {
  engine::InputDriver drive(rt);
  drive.DragWorld({-1, 1, 0}, {2, -3, 0}, 4);
  ASSERT_EQ(table->records.size(), 6u);  // began, four moves, ended
  using P = engine::TouchPhase;
  std::vector<P> phases;
  for (auto& r : table->records) phases.push_back(r.phase);
  EXPECT_EQ(phases, (std::vector<P>{P::Began, P::Moved, P::Moved, P::Moved, P::Moved, P::Ended}));
  EXPECT_NEAR(table->records.front().world.x, -1, 1e-3f);
  EXPECT_NEAR(table->records.front().world.y, 1, 1e-3f);
  // Record 0 is the beginning, so record 2 is the second move: -1 + 3 * 2 / 4 = 0.5.
  EXPECT_NEAR(table->records[2].world.x, 0.5f, 1e-3f);  // halfway after two of four frames
  EXPECT_NEAR(table->records.back().world.x, 2, 1e-3f);
  EXPECT_NEAR(table->records.back().world.y, -3, 1e-3f);
  EXPECT_EQ(table->records.back().under, "Unit");
  EXPECT_EQ(table->records.front().under, "");
}

TEST_F(InputDriverTest, ATouchThatBeginsOnAButtonBelongsToTheUi) {
  auto& canvas = rt.CreateObject("Canvas").AddComponent<engine::Canvas>();
  auto& rect = engine::RectTransform::CreateChild(canvas.Object(), "Pause");
  rect.SetSizeDelta({200, 200});  // centred: screen 440..640 x 860..1060
  rect.Object().AddComponent<engine::Image>();
  int clicks = 0;
  rect.Object().AddComponent<engine::Button>().onClick.AddListener([&] { ++clicks; });
  engine::InputDriver drive(rt);
  drive.Drag({540, 960}, {100, 100}, 3);  // starts on the button, ends over the lanes
  EXPECT_TRUE(table->records.empty());
  EXPECT_EQ(clicks, 0);
  // The world origin shows in the middle of the screen, where the button is, so press and release
  // both land on it.
  drive.TapWorld({0, 0, 0});
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(table->records.empty());
  drive.Drag({100, 100}, {540, 960}, 2);  // starts on the lanes: followed everywhere
  EXPECT_EQ(table->records.size(), 4u);
}

TEST_F(InputDriverTest, MouseModeAndKeys) {
  engine::InputDriver drive(rt, false);
  auto& in = rt.Service<engine::Input>();
  drive.Press(drive.ToScreen({2, -3, 0}));
  EXPECT_TRUE(in.GetMouseButtonDown(0));
  // The down flag belongs to the frame of the press alone; the held flag stays through the frames
  // run here.
  drive.Hold(2);
  EXPECT_TRUE(in.GetMouseButton(0));
  EXPECT_FALSE(in.GetMouseButtonDown(0));
  drive.Release();
  EXPECT_TRUE(in.GetMouseButtonUp(0));
  EXPECT_EQ(in.TouchCount(), 0);
  drive.PressKey(engine::KeyCode::Escape);
  EXPECT_TRUE(in.GetKeyUp(engine::KeyCode::Escape));
}

}  // namespace
