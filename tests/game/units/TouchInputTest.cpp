/*
 * Checks how MyInput turns touches and the mouse into its touchDic table, and how CharaBase keeps
 * its held flag. Each fixture test calls Build, feeds input through the driver and compares the
 * whole table of phases after each step. Over a press the table goes from Began through Moved to
 * Ended, and one frame later the entry is gone.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputDriver.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/BoxCollider2D.h"
#include "game/units/CharaBase.h"
#include "game/units/MyInput.h"

namespace {

using Phase = engine::TouchPhase;
using Table = std::map<std::string, Phase>;

// A play screen in miniature: a pause button at the top left and a collider on the lanes.
class TouchInput : public ::testing::Test {
 protected:
  // Call this first in a test, since driver and tracker are null until then. The duplicate flag is
  // copied to the tracker here, so setting it later has no effect.
  void Build(bool touch) {
    driver = std::make_unique<engine::InputDriver>(rt, touch);
    auto& cameraObj = rt.CreateObject("Main Camera");
    cameraObj.transform.SetPosition({0, 0, -10});
    cameraObj.AddComponent<engine::Camera>().isMain = true;
    auto& canvas = rt.CreateObject("Canvas").AddComponent<engine::Canvas>();
    auto& rect = engine::RectTransform::CreateChild(canvas.Object(), "Pause");
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetSizeDelta({150, 150});
    rect.SetAnchoredPosition(kButton);
    rect.Object().AddComponent<engine::Image>();
    rect.Object().AddComponent<engine::Button>();
    auto& unit = rt.CreateObject("Unit");
    unit.transform.SetPosition({2, -3, 0});
    unit.AddComponent<engine::BoxCollider2D>(glm::vec2(1, 1));
    tracker = &rt.CreateObject("Input").AddComponent<MyInput>();
    tracker->debugMouseDuplicate = duplicate;
  }
  // Keeps just the phase of each finger, so one comparison with a literal table also catches a
  // missing or an extra finger.
  Table Phases() const {
    Table out;
    for (const auto& [finger, record] : tracker->touchDic) out[finger] = record.phase;
    return out;
  }
  glm::vec2 Screen(glm::vec3 world) const { return driver->ToScreen(world); }

  // Serves both as the button's anchored position and as the pixel to press, so the canvas and the
  // screen must share one scale.
  static constexpr glm::vec2 kButton{200, 1700};
  engine::Runtime rt;
  std::unique_ptr<engine::InputDriver> driver;
  MyInput* tracker = nullptr;
  bool duplicate = false;
};

TEST_F(TouchInput, TouchBeganOverAButtonIsNeverReportedWhileOthersAre) {
  Build(true);
  driver->Press(kButton, 0);
  // The press is swallowed by the button, and finger 0 stays out of the table even after it moves
  // off: what counts is where it began.
  EXPECT_TRUE(Phases().empty());
  // Over the lanes now, and a second finger goes down there too.
  driver->MoveTo(Screen({2, -3, 0}), 5, 0);
  driver->Press(Screen({0, 0, 0}), 1);
  EXPECT_EQ(Phases(), (Table{{"1", Phase::Began}}));
  driver->Hold();
  EXPECT_EQ(Phases(), (Table{{"1", Phase::Moved}}));
  // Lifting the ignored finger must add no Ended entry and leave finger 1 as it was.
  driver->Release(0);
  EXPECT_EQ(Phases(), (Table{{"1", Phase::Moved}}));
  driver->Release(1);
  EXPECT_EQ(Phases(), (Table{{"1", Phase::Ended}}));
  driver->Hold();
  EXPECT_TRUE(Phases().empty());
}

TEST_F(TouchInput, FingerLifeFromBeganThroughStillMovedToEndedWhenCancelled) {
  Build(true);
  glm::vec2 at = Screen({2, -3, 0});
  driver->Press(at);
  EXPECT_EQ(Phases(), (Table{{"0", Phase::Began}}));
  // A finger that does not move still reads Moved in each frame, not a phase of its own.
  for (int frame = 0; frame < 3; ++frame) {
    driver->Hold();
    EXPECT_EQ(Phases(), (Table{{"0", Phase::Moved}})) << "still frame " << frame;
  }
  // This refers into the table itself, so it must not be read once the entry goes, after the Hold
  // that follows Cancel.
  const MyInput::MyInputData& record = tracker->touchDic.at("0");
  // The press was made in pixels, but the record holds the world point: the unit's own 2 and -3.
  EXPECT_NEAR(record.position.x, 2, 1e-4);
  EXPECT_NEAR(record.position.y, -3, 1e-4);
  EXPECT_EQ(record.hold.Get(), rt.Find("Unit"));
  driver->Cancel();
  EXPECT_EQ(Phases(), (Table{{"0", Phase::Ended}}));
  driver->Hold();
  EXPECT_TRUE(Phases().empty());

  driver->Press(Screen({-2, 4, 0}));
  // A press on empty space is tracked all the same; just its hold stays empty.
  EXPECT_TRUE(tracker->touchDic.at("0").hold.IsNone()) << "nothing lies under this point";
}

TEST_F(TouchInput, MousePathPhasesFromButtonZero) {
  Build(false);
  driver->Hold();
  EXPECT_TRUE(Phases().empty());
  driver->Press(Screen({2, -3, 0}));
  EXPECT_EQ(Phases(), (Table{{"0", Phase::Began}}));
  driver->MoveTo(Screen({0, 0, 0}), 2);
  EXPECT_EQ(Phases(), (Table{{"0", Phase::Moved}}));
  driver->Release();
  EXPECT_EQ(Phases(), (Table{{"0", Phase::Ended}}));
  // The Ended record keeps the last position: y is 0, where the drag went, not the -3 of the
  // press.
  EXPECT_NEAR(tracker->touchDic.at("0").position.y, 0, 1e-4);
  driver->Hold();
  EXPECT_TRUE(Phases().empty());
}

TEST_F(TouchInput, MousePressAndReleaseInOneFrameDoesNothing) {
  Build(false);
  glm::vec2 at = Screen({2, -3, 0});
  // All three events are queued before a frame runs, so the button is already up again when the
  // tracker looks. The second Hold shows that nothing turns up late.
  driver->Source().Push(engine::InputEvent::MouseMove(at));
  driver->Source().Push(engine::InputEvent::MouseDown(0, at));
  driver->Source().Push(engine::InputEvent::MouseUp(0, at));
  driver->Hold();
  EXPECT_TRUE(Phases().empty());
  driver->Hold();
  EXPECT_TRUE(Phases().empty());
}

TEST_F(TouchInput, DebugDuplicateMirrorsTheMouseThroughTheScreenCentre) {
  duplicate = true;
  Build(false);
  rt.screen.Resize(1081, 1921);  // the halves are whole pixels: 540 and 960
  driver->Press({100, 200});
  EXPECT_EQ(Phases(), (Table{{"0", Phase::Began}, {"1", Phase::Began}}));
  // The mirror of (100, 200) through (540, 960) is 2 * 540 - 100 = 980 and 2 * 960 - 200 = 1720.
  glm::vec3 mirrored = engine::Camera::Main(rt)->ScreenToWorldPoint({980, 1720, 0});
  glm::vec3 reported = tracker->touchDic.at("1").position;
  EXPECT_NEAR(reported.x, mirrored.x, 1e-4);
  EXPECT_NEAR(reported.y, mirrored.y, 1e-4);
  driver->Hold();
  EXPECT_EQ(Phases(), (Table{{"0", Phase::Moved}, {"1", Phase::Moved}}));
  driver->Release();
  EXPECT_EQ(Phases(), (Table{{"0", Phase::Ended}, {"1", Phase::Ended}}));
}

// A drag before the tap must not set the flag, and a drag during it must not clear it.
TEST(CharaBase, OnlyTapAndTapEndChangeTheHeldFlag) {
  engine::Runtime rt;
  auto& chara = rt.CreateObject("Chara").AddComponent<CharaBase>();
  chara.DragAction({1, 1});
  EXPECT_FALSE(chara.IsTapNow());
  chara.TapAction({1, 1});
  chara.DragAction({2, 2});
  EXPECT_TRUE(chara.IsTapNow());
  chara.TapEndAction({2, 2});
  EXPECT_FALSE(chara.IsTapNow());
}

}  // namespace
