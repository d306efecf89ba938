/*
 * Checks how a conveyor picks the kind of a new unit, where it puts it, how it moves its units and
 * when it removes them. Some tests leave the state machine off and call `AddSushiLoop`, `Move` or
 * `AppearNewSushi` directly; these need one `Step` first, in which the lane reads its markers and
 * kinds. The others let the state machine drive the lane frame by frame. `xForAppear` links the
 * movements: it collects the distance moved since the last slot, and each full `widthMargin` in it
 * is one slot.
 */
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/world/BoxCollider2D.h"
#include "game/lanes/LaneMainReady.h"
#include "tests/game/lanes/LaneFixture.h"

namespace lane_test {
namespace {

// Four different kinds, so that a row made of them offers every kind exactly once.
constexpr Kind A = Kind::Maguro, B = Kind::Tamago, C = Kind::Ebi, D = Kind::Anago;

class LaneMainTest : public LaneFixture {
 protected:
  void SetUp() override {
    LaneFixture::SetUp();
    MakePlay();
  }
};

// The kind of a new unit avoids the two latest units of both conveyors; when every kind is among them, any
// entry but this lane's latest kind, by weight.
TEST_F(LaneMainTest, NewKindsAvoidTheLatestUnitsOfBothConveyors) {
  // The last entry of `here` is the lane's latest unit. With A, B here and C, D on the other belt
  // all four are seen, so only B is barred and A, C, D remain. With A, A, C, D as the stage and C
  // latest, the fallback keeps both A entries: A, A, D. While an unseen kind is left, repeats
  // don't count, which gives the single A of the fourth case. An empty lane has no latest kind and
  // bars nothing.
  struct Case {
    const char* name;
    std::vector<Kind> stage;  // normal1, normal2, rare1, superrare1
    std::vector<Kind> here, other;
    std::vector<Kind> candidates;  // in order, with their weights as repeats
  } cases[] = {
      {"one kind left", {A, B, C, D}, {A, B}, {C, A}, {D}},
      {"all four seen", {A, B, C, D}, {A, B}, {C, D}, {A, C, D}},
      {"older units do not count", {A, B, C, D}, {D, A, B}, {A, C}, {D}},
      {"a doubled kind counts once", {A, A, C, D}, {C}, {D}, {A}},
      {"a doubled kind weighs twice", {A, A, C, D}, {A, C}, {D, A}, {A, A, D}},
      {"empty lane takes every entry", {A, A, B, B}, {}, {A, B}, {A, A, B, B}},
      {"no kind at all", {A, A, A, A}, {A}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto row = Row(c.stage[0], c.stage[1], c.stage[2], c.stage[3]);
    LaneMain& here = AddConveyor(row);
    LaneMain& other = AddConveyor(row);
    Step();  // the lanes start: markers read, kinds taken
    float x = 1;
    for (Kind k : c.here) PutOn(here, k, x += 1);
    for (Kind k : c.other) PutOn(other, k, x += 1);
    for (uint64_t seed = 1; seed <= 12; ++seed) {
      rt.random.Seed(seed);
      // Copied after seeding and before the call, which advances the original. The copy foretells
      // the index as long as the choice of kind is the first draw the lane makes and covers the
      // same range; an extra draw before it would break the test.
      engine::Random copy = rt.random;
      engine::SceneObject* made = here.AppearNewSushi(here, 0.5f);
      // With nothing to choose from, the lane returns null whatever the seed.
      if (c.candidates.empty()) {
        EXPECT_EQ(made, nullptr);
        continue;
      }
      ASSERT_NE(made, nullptr);
      const Kind expected = c.candidates[copy.Range(0, static_cast<int>(c.candidates.size()))];
      EXPECT_EQ(made->GetComponent<UnitSushi>()->sushiCell->type, expected) << "seed " << seed;
      rt.Destroy(made);  // the next draw sees the same lanes
    }
    // Both belts go before the next case, so that their units can't count among the latest ones
    // there.
    rt.Destroy(&here.Object());
    rt.Destroy(&other.Object());
    Step();
  }
}

TEST_F(LaneMainTest, TakesTheStageKindsAndPlacesNewUnitsAtTheirDistanceWithTheirColliderOn) {
  LaneMain& lane = AddConveyor(Row(A, B, C, D));
  Step();
  EXPECT_EQ(lane.sushiArray, (std::vector<Kind>{A, B, C, D}));
  EXPECT_FLOAT_EQ(lane.endDist, 2 * content::kBeltHalfLength);
  // Starts with a full spacing, so the very first movement already fills a slot.
  EXPECT_FLOAT_EQ(lane.xForAppear, lane.widthMargin);
  EXPECT_EQ(lane.Object().ChildCount(), 0) << "the markers are gone";

  lane.AddSushiLoop(1.5f);  // 4 + 1.5: one slot, 1.5 past it
  ASSERT_EQ(lane.Object().ChildCount(), 1);
  engine::SceneObject* unit = lane.Object().GetChild(0);
  EXPECT_NEAR(unit->transform.Position().x, lane.startPos.x + 1.5f, 1e-5f);
  EXPECT_TRUE(unit->GetComponent<engine::BoxCollider2D>()->Enabled());
  EXPECT_EQ(unit->GetComponent<UnitSushi>()->controlSequence.Get(), play);
  // 4 + 1.5 = 5.5, less one spacing of 4. The next unit is due after another 2.5.
  EXPECT_FLOAT_EQ(lane.xForAppear, 1.5f);
}

TEST_F(LaneMainTest, ASlotWithoutAKindStaysEmptyAndTheNextSlotsGoOn) {
  LaneMain& lane = AddConveyor(Row(A, A, A, A));
  Step();
  // The lane's latest kind is now the only kind of the stage, so each draw comes back empty.
  PutOn(lane, A, 0);
  lane.AddSushiLoop(8.5f);  // 4 + 8.5: three slots, none with a kind
  EXPECT_EQ(lane.Object().ChildCount(), 1);
  // 4 + 8.5 = 12.5, less three spacings. Slots without a unit are used up too; otherwise the
  // missed units would all appear at once later.
  EXPECT_FLOAT_EQ(lane.xForAppear, 0.5f);
}

// Units stand exactly one spacing apart along the belt whatever the frame time, since the lane carries
// over the distance it has moved past the last slot.
TEST_F(LaneMainTest, SpacingIsExactWhateverTheFrameTime) {
  // Steady, fast and slow frames, and a mixed series that is repeated in turn.
  const std::vector<std::vector<float>> frameTimes = {
      {1.0f / 60}, {1.0f / 144}, {1.0f / 24}, {0.1f}, {1.0f / 60, 0.037f, 0.011f, 0.09f, 1.0f / 30}};
  for (const auto& times : frameTimes) {
    LaneMain& lane = AddConveyor(Row(A, B, C, D), 0, true);
    lane.speed = 2;
    for (int i = 0; i < 600; ++i) rt.Step(times[i % times.size()]);
    const auto units = lane.Object().Children();
    ASSERT_GE(units.size(), 3u);
    // Children stand in order of age, the oldest farthest along, so each difference is positive
    // and equals one spacing.
    for (std::size_t i = 1; i < units.size(); ++i)
      EXPECT_NEAR(units[i - 1]->transform.Position().x - units[i]->transform.Position().x, lane.widthMargin,
                  1e-3f)
          << "frame time " << times[0] << ", unit " << i;
    rt.Destroy(&lane.Object());
    Step();
  }
}

TEST_F(LaneMainTest, StartingStateSlowsToTheLaneSpeedWithinOneSecond) {
  LaneMain& lane = AddConveyor(Row(A, B, C, D), 0, true);
  lane.speed = 2;
  // Both the count and the start are taken before the first step, because `moveOver` works out
  // from them how many frames are still to run.
  const long start = rt.time.frameCount;  // the state is entered in the first frame stepped from here
  // How far the lane moves in frame `frame` counted from its entry into the starting state.
  auto moveOver = [&](int frame) {
    // Stops one frame short of the wanted one and then measures that frame alone. For 30 it steps
    // 29 and then 1; for 60 it steps 60 - 1 - 30 = 29 more. The frames asked for must therefore
    // rise from call to call.
    Step(frame - 1 - static_cast<int>(rt.time.frameCount - start));
    // The newest unit is farthest from the end, so it isn't removed in the measured frame. It is
    // picked before the step, so a unit that appears during the step doesn't matter.
    engine::SceneObject* newest = lane.Object().GetChild(lane.Object().ChildCount() - 1);
    const float before = newest->transform.Position().x;
    Step();
    return newest->transform.Position().x - before;
  };
  EXPECT_NEAR(moveOver(30), kFrame * (2 + 25), 1e-4f) << "half a second in: speed + 25";
  EXPECT_NEAR(moveOver(60), kFrame * 2, 1e-4f) << "one second in: the lane's speed";
  EXPECT_NEAR(moveOver(90), kFrame * 2, 1e-4f) << "running";
  EXPECT_TRUE(lane.GetComponent<engine::StateMachine>()->IsInState("Move"));
}

TEST_F(LaneMainTest, AUnitIsRemovedInTheMovementThatTakesItToTheEnd) {
  LaneMain& lane = AddConveyor(Row(A, B, C, D));
  Step();
  // The movement brings it to 1, well below the spacing of 4.
  lane.xForAppear = 0;  // no new unit in this movement
  UnitSushi& shortOf = PutOn(lane, A, lane.endDist - 1.001f);
  // After a movement of 1 this unit is exactly at the end and the other 0.001 short of it, so
  // reaching the end already counts.
  UnitSushi& reaching = PutOn(lane, B, lane.endDist - 1);
  lane.Move(1);
  EXPECT_TRUE(reaching.Object().IsPendingDestroy()) << "reached the end";
  // A unit waiting to be destroyed is no longer among the children, so no step is needed before
  // counting.
  ASSERT_EQ(lane.Object().ChildCount(), 1);
  EXPECT_NEAR(shortOf.Object().transform.Position().z, 0.001f, 1e-4f) << "just above depth 0";
  EXPECT_NEAR(shortOf.Object().transform.Position().x, lane.endPos.x - 0.001f, 1e-4f);
}

TEST_F(LaneMainTest, AnEmptyLaneFillsAlongItsWholeLengthInOneMovement) {
  LaneMain& lane = AddConveyor(Row(A, B, C, D));
  Step();
  // However small the movement, an empty lane is filled as if it had moved its whole length: 4 +
  // 15 = 19 gives slots at 15, 11, 7 and 3 and leaves 3 over.
  lane.Move(0.01f);
  // Distances 15, 11, 7, 3 from the start; the one at the very end leaves with the next movement.
  const auto units = lane.Object().Children();
  ASSERT_EQ(units.size(), 4u);
  for (std::size_t i = 0; i < units.size(); ++i)
    EXPECT_NEAR(units[i]->transform.Position().x, lane.endPos.x - 4.0f * static_cast<float>(i), 1e-4f);
  // The 3 left over and the new 0.01 stay below 4, so the unit at the end goes and none takes its
  // place.
  lane.Move(0.01f);
  EXPECT_EQ(lane.Object().ChildCount(), 3);
}

TEST_F(LaneMainTest, LaneAngledAt180RunsRightToLeftWithMirroredPieces) {
  struct Case {
    float degrees;
    float direction;
    bool mirrored;
  } cases[] = {{0, 1, false}, {180, -1, true}};
  for (const Case& c : cases) {
    LaneMain& lane = AddConveyor(Row(A, B, C, D), c.degrees, true);
    // A second and a half, so the lane is past its fast start and moves at its own speed.
    Step(90);
    ASSERT_GT(lane.Object().ChildCount(), 1);
    EXPECT_EQ(lane.startPos.x > lane.endPos.x, c.mirrored);
    // Follows the second oldest unit, because the oldest may reach the end in the measured frame.
    engine::SceneObject* unit = lane.Object().GetChild(1);
    const float before = unit->transform.Position().x;
    Step();
    // Multiplying by the direction makes the way positive for both belts, so one expectation
    // serves both.
    EXPECT_NEAR((unit->transform.Position().x - before) * c.direction, kFrame * lane.speed, 1e-4f)
        << c.degrees;
    for (engine::SceneObject* child : lane.Object().Children()) {
      // The x axis turned by the piece's own world rotation: it points to -x on the belt that is
      // turned by 180 degrees.
      const glm::vec3 facing =
          child->GetComponent<UnitSushi>()->sushiAct->GetTransform().Rotation() * glm::vec3(1, 0, 0);
      EXPECT_NEAR(facing.x, c.mirrored ? -1 : 1, 1e-5f) << c.degrees;
    }
    rt.Destroy(&lane.Object());
    Step();
  }
}

TEST_F(LaneMainTest, StopHoldsTheLaneAndNothingMovesAtTimeScaleZero) {
  LaneMain& lane = AddConveyor(Row(A, B, C, D), 0, true);
  Step(120);
  // The positions are compared exactly, and a unit that appears or leaves changes the list as
  // well.
  auto positions = [&] {
    std::vector<glm::vec3> out;
    for (engine::SceneObject* child : lane.Object().Children()) out.push_back(child->transform.Position());
    return out;
  };
  const auto running = positions();
  lane.SetAnimStop(true);
  Step(30);
  EXPECT_EQ(positions(), running) << "stopped";
  lane.SetAnimStop(false);
  Step(30);
  EXPECT_NE(positions(), running) << "running again";

  // Taken anew, since the lane has moved on after the stop.
  const auto paused = positions();
  rt.time.timeScale = 0;
  Step(30);
  EXPECT_EQ(positions(), paused) << "time scale 0";
  rt.time.timeScale = 1;
}

}  // namespace
}  // namespace lane_test
