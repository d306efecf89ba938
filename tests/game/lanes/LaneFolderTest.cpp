/*
 * Checks how the lane folder builds its lanes, passes commands on to them and clears them at game
 * over. The tests on `LaneFolderTest` use play objects built by hand and set the folder's row and
 * templates before the first `Step`, in which the lanes are made: hand, display, then two
 * conveyors. `LanePlayTest` runs the real play scene, where units move, are dragged and fly off
 * into the remove folder. The probe lanes write into one shared list of calls, which has to be
 * emptied before the calls to be checked.
 */
#include <string>
#include <vector>

#include "engine/input/InputDriver.h"
#include "game/units/UnitStateDisappear.h"
#include "tests/game/lanes/LaneFixture.h"

namespace lane_test {
namespace {

// Shared by all probes, because the folder creates them from templates and the test holds no
// pointer to them.
std::vector<std::string> calls;

// Notes each command under its name and then passes it to the real lane, so the lane behaves as
// usual.
template <class Lane>
class Probe : public Lane {
 public:
  std::string name;
  void StartPlayable() override {
    calls.push_back(name);
    Lane::StartPlayable();
  }
  void SetAnimStop(bool flag) override {
    calls.push_back(name + (flag ? " stop" : " go"));
    Lane::SetAnimStop(flag);
  }
};

template <class Lane>
engine::TemplateRef ProbeTemplate(const std::string& name) {
  // The name is captured by value, since the template may build an object long after this function
  // has returned. Both conveyors come from one template and therefore log the same name.
  return engine::MakeTemplate(
      name, [name](engine::SceneObject& root) { root.AddComponent<Probe<Lane>>().name = name; });
}

class LaneFolderTest : public LaneFixture {
 protected:
  // The data scene must be loaded before the play objects are made, and `MakePlay` creates the
  // container that takes the folder. The list is emptied because it outlives a single test.
  void SetUp() override {
    LaneFixture::SetUp();
    MakePlay();
    folder = &container->AddComponent<LaneFolder>();
    calls.clear();
  }
};

TEST_F(LaneFolderTest, BuildsFourLanesPlacedByTheRowAndTheScreenLimits) {
  // A lane's y is the lower limit plus its height fraction of the size: -5 + 0.5 * 10 = 0 and -5 +
  // 0.25 * 10 = -2.5.
  GlobalParam::instance(rt)->vlimit1 = {-3, -5, 0};
  GlobalParam::instance(rt)->vlimitSize = {6, 10, 0};
  auto row = Row();
  row->lane_height1 = 0.5f;
  row->lane_height2 = 0.25f;
  row->lane_rotate1 = 0;
  row->lane_rotate2 = 180;
  row->lane_speed1 = 1.25f;
  row->lane_speed2 = 3;
  folder->stageCell = row;
  folder->mainTemplate = content::MakeMainLaneTemplate();
  folder->nextTemplate = content::MakeNextLaneTemplate();
  folder->appendTemplate = content::MakeAppendLaneTemplate();
  Step();

  ASSERT_EQ(container->ChildCount(), 4);
  auto* hand = container->GetChild(0)->GetComponent<LaneNext>();
  auto* shown = container->GetChild(1)->GetComponent<LaneAppend>();
  ASSERT_NE(hand, nullptr);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(folder->laneNext.Get(), hand);
  EXPECT_EQ(hand->input(), input);
  EXPECT_EQ(shown->laneNext.Get(), hand);
  struct Expected {
    float y, speed, directionX;
  } expected[] = {{0, 1.25f, 1}, {-2.5f, 3, -1}};
  // The conveyors are children 2 and 3, in the order of the row's fields. A turn of 180 degrees
  // points the lane's right to -x.
  for (int i = 0; i < 2; ++i) {
    auto* lane = container->GetChild(2 + i)->GetComponent<LaneMain>();
    ASSERT_NE(lane, nullptr);
    EXPECT_NEAR(lane->GetTransform().Position().y, expected[i].y, 1e-6f);
    EXPECT_EQ(lane->speed, expected[i].speed);
    EXPECT_NEAR(lane->GetTransform().Right().x, expected[i].directionX, 1e-6f);
    EXPECT_EQ(lane->stageCell, row);
  }
  EXPECT_EQ(hand->stageCell, row);
  EXPECT_EQ(shown->stageCell, row);
  EXPECT_EQ(hand->controlSequence.Get(), play) << "lane, container, play controller";
}

TEST_F(LaneFolderTest, CommandsReachEveryLaneInChildOrder) {
  folder->stageCell = Row();
  folder->nextTemplate = ProbeTemplate<LaneNext>("next");
  folder->appendTemplate = ProbeTemplate<LaneAppend>("append");
  folder->mainTemplate = ProbeTemplate<LaneMain>("main");
  Step();
  // A child without a lane must neither stop the commands nor add an entry.
  container->AddChild("not a lane");
  // Drops whatever the probes noted while they were starting.
  calls.clear();
  folder->StartPlayable();
  EXPECT_EQ(calls, (std::vector<std::string>{"next", "append", "main", "main"}));
  calls.clear();
  folder->SetAnimStop(true);
  folder->SetAnimStop(false);
  EXPECT_EQ(calls, (std::vector<std::string>{"next stop", "append stop", "main stop", "main stop", "next go",
                                             "append go", "main go", "main go"}));
}

// The real play scene of Stage01.
class LanePlayTest : public LaneFixture {
 protected:
  void SetUp() override {
    LaneFixture::SetUp();
    Play();
  }
  // Comparing two of these lists also notices a unit that was added or removed, since their
  // lengths then differ.
  std::vector<glm::vec3> UnitPositions() const {
    std::vector<glm::vec3> out;
    for (engine::SceneObject* lane : container->Children())
      for (engine::SceneObject* unit : lane->Children()) out.push_back(unit->transform.Position());
    return out;
  }
};

// With a menu open (time scale 0) neither the conveyors, nor the hand's layout, nor a dragged unit move.
TEST_F(LanePlayTest, NothingMovesAtTimeScaleZero) {
  // Two and a half seconds, so that units are on the conveyors and in the hand before time stops.
  Step(150);
  engine::InputDriver driver(rt);
  driver.PressWorld(next->GetDispPoint(0));
  driver.MoveToWorld({0, 0, 0}, 3);  // the front unit is on its way to the finger
  rt.time.timeScale = 0;
  const auto still = UnitPositions();
  // The finger goes on moving while time stands still; the dragged unit must not follow until the
  // scale is back at 1.
  driver.MoveToWorld({2, 1, 0}, 10);
  EXPECT_EQ(UnitPositions(), still);
  rt.time.timeScale = 1;
  driver.Hold(1);
  EXPECT_NE(UnitPositions(), still);
  driver.Release();
}

// At game over every unit flies off, the lanes are switched off and stay empty.
TEST_F(LanePlayTest, GameOverClearsEveryLane) {
  Step(240);
  int flying = 0;
  for (engine::SceneObject* lane : container->Children())
    for (engine::SceneObject* unit : lane->Children())
      if (unit->GetComponent<UnitSushi>()) flying += unit->ChildCount();
  ASSERT_GT(flying, 0);
  // Empties the folder first, so that what it holds afterwards comes from `GameOver` alone.
  removeFolder->DestroyAllChild();
  const int scoreBefore = score->score;

  folder->GameOver();
  EXPECT_EQ(removeFolder->Object().ChildCount(), flying);
  for (engine::SceneObject* piece : removeFolder->Object().Children())
    EXPECT_NE(piece->GetComponent<UnitStateDisappear>(), nullptr);
  for (engine::SceneObject* lane : container->Children()) {
    EXPECT_FALSE(lane->ActiveSelf()) << lane->name;
    EXPECT_EQ(lane->ChildCount(), 0) << lane->name;
  }

  engine::InputDriver driver(rt);
  // Tries to drag from the front of the queue to a conveyor. Nothing is left to take, so the lanes
  // must stay empty and the score unchanged.
  driver.DragWorld(next->GetDispPoint(0), {0, mains[0]->GetTransform().Position().y, 0}, 6);
  Step(120);
  for (engine::SceneObject* lane : container->Children()) EXPECT_EQ(lane->ChildCount(), 0) << lane->name;
  EXPECT_EQ(removeFolder->Object().ChildCount(), 0) << "the flung pieces are gone after a second";
  EXPECT_EQ(score->score, scoreBefore);
}

TEST_F(LaneFolderTest, TheBaseLaneFlingsUnitsDestroysOtherChildrenAndIgnoresTheCommands) {
  engine::SceneObject& obj = container->AddChild("Lane");
  auto& lane = obj.AddComponent<LaneBase>();
  // The lane has its first frame before any unit hangs under it.
  Step();
  int pieces = 0;
  for (Kind kind : {Kind::Maguro, Kind::Ikura, Kind::Inari}) {
    engine::SceneObject* unit = GlobalParam::createSushi(rt)->GetRandomSushiObject(kind, {0, 0});
    unit->SetParent(&obj, true);
    // The units were not dealt by a lane, so they are given the play controller by hand; it holds
    // the remove folder they fly into.
    unit->GetComponent<UnitSushi>()->controlSequence = play;
    pieces += unit->ChildCount();
  }
  obj.AddChild("plain").AddChild("inside");
  lane.StartPlayable();
  lane.AddMenuWithRate(SushiData::AppearRate::R1);
  lane.AddMenuEnd();
  lane.SetAnimStop(true);
  // Three units and the plain child: none of the four commands added or removed anything.
  EXPECT_EQ(obj.ChildCount(), 4);

  lane.GameOver();
  EXPECT_EQ(obj.ChildCount(), 0);
  EXPECT_EQ(removeFolder->Object().ChildCount(), pieces) << "plates and pieces, not the plain child's";
  EXPECT_EQ(lane.controlSequence.Get(), play);
}

}  // namespace
}  // namespace lane_test
