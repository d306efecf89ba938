/*
 * Checks the hand of upcoming sushi units in two ways. The LaneNextTest cases build a hand from a
 * row of kinds, call its methods or step frames, and read back slot positions, run lengths, kinds
 * and flags. The LaneDropTest cases start the play, hold the conveyors still and drag the hand's
 * front unit with a simulated finger, so press, move and release reach the hand as input. Both
 * fixtures need their base set-up to run first, and a hand deals units only as frames are stepped.
 */
#include <cmath>

#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "engine/input/InputDriver.h"
#include "game/lanes/LanePicture.h"
#include "tests/game/lanes/LaneFixture.h"

namespace lane_test {
namespace {

// Given to Row in the order A, B, R, S, the first two are the kinds a started hand holds. R and S
// join later, when AddMenuWithRate is called with R1 and SR1.
constexpr Kind A = Kind::Maguro, B = Kind::Tamago, R = Kind::Ebi, S = Kind::Anago;

class LaneNextTest : public LaneFixture {
 protected:
  void SetUp() override {
    LaneFixture::SetUp();
    MakePlay();
  }
};

// Slot lengths and scales are both indexed by slot, while GetDispPoint takes a length, so a unit
// between two slots still has a place on the arc.
TEST_F(LaneNextTest, ArcPointsSlotValuesAndScales) {
  LaneNext& hand = AddHand(Row());
  hand.basePos = {0, 3.6f, 0};  // the defaults
  // Length 0 lies 0.6 below basePos: 3.6 becomes 3.0. The other two points pin the curve at a
  // middle length and at the far end.
  struct Point {
    float len;
    glm::vec3 at;
  } points[] = {{0, {0, 3.0f, 0}}, {3, {2.1034f, 3.9527f, 0}}, {6.5f, {-2.5964f, 3.5686f, 0}}};
  for (const Point& p : points) {
    const glm::vec3 at = hand.GetDispPoint(p.len);
    EXPECT_NEAR(at.x, p.at.x, 1e-3f) << p.len;
    EXPECT_NEAR(at.y, p.at.y, 1e-3f) << p.len;
    EXPECT_EQ(at.z, 0) << p.len;
  }
  // The front slot has a wider gap than the others: slot 1 is at 1.5, and from there each slot
  // adds 1, so slot i is at i + 0.5.
  const float lengths[] = {0, 1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 6.5f};
  // The front unit has full size. From slot 1 the scale starts at 0.5 and loses 0.05 a slot, so
  // slot 4 gives 0.5 - 3 * 0.05 = 0.35.
  const float scales[] = {1, 0.5f, 0.45f, 0.4f, 0.35f, 0.3f, 0.25f};
  for (int i = 0; i < 7; ++i) {
    EXPECT_FLOAT_EQ(hand.GetNextLength(i), lengths[i]) << i;
    EXPECT_NEAR(hand.GetNextScale(i).x, scales[i], 1e-6f) << i;
    EXPECT_EQ(hand.GetNextScale(i).x, hand.GetNextScale(i).z) << i;
  }
}

TEST_F(LaneNextTest, DealsOneUnitAFrameRaisedAboveTheConveyorsEnteringAtTheFarEnd) {
  LaneNext& hand = AddHand(Row(A, B, R, S));
  for (int frame = 1; frame <= 6; ++frame) {
    Step();
    EXPECT_EQ(hand.Object().ChildCount(), frame);
  }
  // Dealt in this frame at 6.5, then a tenth of the way to its slot 5.5.
  engine::SceneObject* newest = hand.Object().GetChild(5);
  auto* unit = newest->GetComponent<UnitSushi>();
  EXPECT_NEAR(unit->nextLength, 6.4f, 1e-5f);
  // The scale is already that of slot 5, although the unit has covered only a tenth of the way
  // there. Size goes by slot and position by nextLength.
  EXPECT_NEAR(newest->transform.LocalScale().x, 0.3f, 1e-6f);
  // The unit remembers the order 100 while its sprites are drawn at 500, so the raise does not
  // overwrite the remembered value.
  EXPECT_EQ(unit->orgSortingOrder, 100);
  for (auto* r : newest->GetComponentsInChildren<engine::SpriteRenderer>(true))
    EXPECT_EQ(r->sortingOrder, 500);
  const glm::vec3 at = hand.GetDispPoint(unit->nextLength);
  EXPECT_NEAR(newest->transform.Position().x, at.x, 1e-4f);
  EXPECT_NEAR(newest->transform.Position().y, at.y, 1e-4f);
  // Depth grows with the length, here 6.4 + 1 = 7.4, which gives units further along the arc a
  // greater z than those near the front.
  EXPECT_NEAR(newest->transform.Position().z, unit->nextLength + 1, 1e-4f);
  Step();
  EXPECT_EQ(hand.Object().ChildCount(), 6) << "full";
}

// A new run draws its length first and then its kind from all entries but the last. If the drawn
// kind equals the last queued one, the last entry takes its place. With kinds A, B, R after B, a
// drawn A stays and a drawn B becomes R.
TEST_F(LaneNextTest, NewRunsDifferFromTheLastQueuedKindWithTheLastEntryAsReplacement) {
  struct Case {
    const char* name;
    std::vector<Kind> kinds;
    std::vector<Kind> queue;
    bool withLast;
  } cases[] = {
      {"two kinds after A", {A, B}, {B, A}, false},
      {"two kinds after B", {A, B}, {A, B}, false},
      {"rare kind added, after A", {A, B, R}, {A}, false},
      {"rare kind added, after B", {A, B, R}, {B}, false},
      {"fever kinds, after the last entry", {A, B, R, S}, {S}, false},
      {"empty queue", {A, B}, {}, false},
      {"the last unit counts as the first", {A, B, R}, {B, R}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LaneNext& hand = AddHand(Row());
    hand.sushiArray = c.kinds;
    for (Kind k : c.queue) Queue(hand, k);
    for (uint64_t seed = 1; seed <= 16; ++seed) {
      rt.random.Seed(seed);
      // The copy is taken after seeding and before ResetNext, so it yields the same numbers as the
      // hand will draw. The test must therefore draw in the same order, length before kind.
      engine::Random copy = rt.random;
      // Kappa is in none of the kind lists, so a contType that ResetNext left untouched would show
      // up in the comparisons below.
      hand.contType = Kind::Kappa;
      hand.ResetNext(c.withLast);

      const int a = copy.Range(hand.contMin, hand.contMax + 1);
      const Kind last = c.queue.empty() ? Kind::Kappa : c.queue.back();
      // With withLast the unit already queued is the first of the run, so a drawn length of 3
      // leaves 2 to deal and no kind is drawn. A length of 1 is used up by that unit, and a new
      // run with its own kind follows.
      if (c.withLast && a > 1) {
        EXPECT_EQ(hand.contCount, a - 1);
        EXPECT_EQ(hand.contType, last) << "the run goes on";
        continue;
      }
      EXPECT_EQ(hand.contCount, a);
      const int size = static_cast<int>(c.kinds.size());
      // The upper bound is exclusive, as in the length draw above, so the last entry is not drawn
      // directly. With two kinds the index can only be 0, and the runs alternate: after A comes B
      // by replacement, after B comes A.
      int b = copy.Range(0, size - 1);
      if (!c.queue.empty() && c.kinds[b] == last) b = size - 1;
      EXPECT_EQ(hand.contType, c.kinds[b]) << "seed " << seed;
      // An empty queue has no previous kind to differ from, so any drawn kind is accepted there.
      if (!c.queue.empty()) {
        EXPECT_NE(hand.contType, last);
      }
    }
    rt.Destroy(&hand.Object());
    Step();
  }
}

TEST_F(LaneNextTest, WithoutKindsARunKeepsItsKind) {
  LaneNext& hand = AddHand(nullptr);
  Queue(hand, A);
  // B differs from the queued A, so the result shows that the kind is read from the queue and not
  // kept from contType.
  hand.contType = B;
  hand.ResetNext(false);
  EXPECT_EQ(hand.contType, A) << "the last queued kind, and nothing drawn from an empty list";
}

// The row starts with B here, so "first" means the place in the row and not a fixed kind. The
// eight seeds show that the opening kind does not depend on the random draw.
TEST_F(LaneNextTest, TheFirstRunOfAPlayIsOfTheFirstNormalKind) {
  for (uint64_t seed = 1; seed <= 8; ++seed) {
    rt.random.Seed(seed);
    LaneNext& hand = AddHand(Row(B, A, R, S));
    Step();
    EXPECT_EQ(hand.sushiArray, (std::vector<Kind>{B, A}));
    EXPECT_EQ(KindsOn(hand.Object()).front(), B) << seed;
    rt.Destroy(&hand.Object());
    Step();
  }
}

// The copies of one entry stay together: n = 2 gives A, A, R, R and not A, R, A, R. A zero or
// negative n adds nothing, and what the array held before stays in front.
TEST_F(LaneNextTest, AddSushiArrayAppendsEveryEntryNTimes) {
  struct Case {
    int n;
    std::vector<Kind> expected;
  } cases[] = {{0, {S}}, {-2, {S}}, {1, {S, A, R}}, {2, {S, A, A, R, R}}};
  for (const Case& c : cases) {
    LaneNext& hand = AddHand(Row());
    hand.sushiArray = {S};
    hand.AddSushiArray({A, R}, c.n);
    EXPECT_EQ(hand.sushiArray, c.expected) << c.n;
  }
}

TEST_F(LaneNextTest, FeverDealsRunsOfFiveStartingWithAnotherKindAndLightsTheFeverLight) {
  LaneNext& hand = AddHand(Row(A, B, R, S));
  // Raised far above the 50 units dealt below, so that the hand does not fill up and stop dealing.
  hand.nextMax = 60;
  // The first frame fills sushiArray with the normal kinds, so the menu entries must be added
  // after it to be appended behind A and B.
  Step();  // started: the normal kinds
  hand.AddMenuWithRate(SushiData::AppearRate::R1);
  hand.AddMenuWithRate(SushiData::AppearRate::SR1);
  // The normal rate adds no second copy of A or B, as the array checked next shows.
  hand.AddMenuWithRate(SushiData::AppearRate::N1);
  EXPECT_EQ(hand.sushiArray, (std::vector<Kind>{A, B, R, S}));
  Step(9);
  ASSERT_EQ(hand.Object().ChildCount(), 10);
  EXPECT_FALSE(play->feverLightAnimator->Object().ActiveSelf());

  // The rate None switches to fever: it fixes the run length at 5 by setting both bounds and turns
  // the light on. The menu rates before it left the light off.
  hand.AddMenuWithRate(SushiData::AppearRate::None);
  EXPECT_EQ(hand.contMin, 5);
  EXPECT_EQ(hand.contMax, 5);
  EXPECT_TRUE(play->feverLightAnimator->Object().ActiveSelf());
  Step(40);
  const std::vector<Kind> kinds = KindsOn(hand.Object());
  ASSERT_EQ(kinds.size(), 50u);
  // Ten units were dealt before fever, so its first run starts at index 10 even if the earlier run
  // had units left. The 40 further units make eight runs of five.
  for (std::size_t run = 10; run < 50; run += 5) {
    EXPECT_NE(kinds[run], kinds[run - 1]) << "a new run at " << run;
    for (std::size_t i = run; i < run + 5; ++i) EXPECT_EQ(kinds[i], kinds[run]) << i;
  }
}

// The log holds the flags as they were before the call, nowTapFlag first. Only then does the stop
// clear nowTapFlag and set tapOnceFlag, so {false, false} logs "False,False" and still ends with
// tapOnceFlag true.
TEST_F(LaneNextTest, StopWithFlagLogsTheDragFlagsAndReleasesTheDrag) {
  struct Case {
    bool now, once;
    const char* line;
  } cases[] = {{true, true, "True,True"},
               {true, false, "True,False"},
               {false, true, "False,True"},
               {false, false, "False,False"}};
  LaneNext& hand = AddHand(Row());
  for (const Case& c : cases) {
    engine::LogCapture log;
    hand.nowTapFlag = c.now;
    hand.tapOnceFlag = c.once;
    // Passing false neither logs nor touches the drag, which leaves the set values in place for
    // the second call.
    hand.SetAnimStop(false);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(hand.nowTapFlag, c.now);
    hand.SetAnimStop(true);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{c.line});
    EXPECT_FALSE(hand.nowTapFlag);
    EXPECT_TRUE(hand.tapOnceFlag);
  }
}

// Drops through the input path on the real play scene, its conveyors held still.
class LaneDropTest : public LaneFixture {
 protected:
  void SetUp() override {
    LaneFixture::SetUp();
    Play();
    Step(150);
    // A moving conveyor would carry the target away between the moment its position is read and
    // the release of the finger.
    for (LaneMain* lane : mains) lane->SetAnimStop(true);
    Step();
  }

  /// A conveyor unit wholly on the screen, without an error mark.
  UnitSushi* Target() {
    for (LaneMain* lane : mains)
      for (engine::SceneObject* child : lane->Object().Children()) {
        auto* unit = child->GetComponent<UnitSushi>();
        // Units already marked are passed over, because an earlier case in the same scene may have
        // left its error mark on one.
        if (unit && !unit->errorObj && std::abs(child->transform.Position().x) < 3) return unit;
      }
    return nullptr;
  }
  bool TrayShaking() {
    auto* tile =
        next->GetComponent<LanePicture>()->Picture()->GetChild(0)->GetComponent<engine::SpriteRenderer>();
    // The shake is read from the tile's tint: a green value below 0.99 counts as shaking, so the
    // reaction is seen without measuring movement.
    return tile->color.y < 0.99f;
  }
};

TEST_F(LaneDropTest, DropsJoinMarkOrDoNothing) {
  enum class Over { Same, Other, EmptyBelt, HandUnit };
  enum class Result { Joined, Marked, Nothing };
  struct Case {
    const char* name;
    Over over;
    bool pauseEnabled;
    bool menuOpen;  // time scale 0 when the finger lifts
    Result result;
  } cases[] = {
      {"same kind joins", Over::Same, true, false, Result::Joined},
      {"another kind marks the error", Over::Other, true, false, Result::Marked},
      {"empty belt", Over::EmptyBelt, true, false, Result::Nothing},
      {"a unit of the hand", Over::HandUnit, true, false, Result::Nothing},
      {"pausing not allowed", Over::Same, false, false, Result::Nothing},
      {"a menu is open", Over::Same, true, true, Result::Nothing},
  };
  engine::InputDriver driver(rt);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Step(60);  // the front unit rests in its slot
    UnitSushi* target = Target();
    ASSERT_NE(target, nullptr);
    engine::SceneObject* frontObj = next->Object().GetChild(0);
    auto* front = frontObj->GetComponent<UnitSushi>();
    // The reference turns false once the object is destroyed, which is how a join is recognised.
    // The plain pointer must not be used after that.
    engine::Ref<engine::SceneObject> frontRef = frontObj;
    // The kind is forced onto the front unit, so a case does not depend on what was dealt. For
    // Other it takes A, or B when the target itself is A.
    front->sushiCell = c.over == Over::Other ? Cell(target->sushiCell->type == A ? B : A) : target->sushiCell;

    glm::vec3 aim = target->Object().transform.Position();
    if (c.over == Over::EmptyBelt) aim.x += 2;  // between two units
    if (c.over == Over::HandUnit) aim = next->Object().GetChild(3)->transform.Position();
    // Starting at 3 keeps the three results apart: a join gives 4, an error 0, and a drop without
    // effect leaves 3.
    score->combo = 3;
    const int pieces = target->combo;
    pause->SetEnabled(c.pauseEnabled);

    driver.PressWorld(frontObj->transform.Position());
    driver.MoveToWorld(aim, 6);
    EXPECT_EQ(next->nowTapFlag, c.pauseEnabled) << "the front unit follows the finger";
    // Time stops only after the drag has begun, so this case tests the release and not the press.
    // It runs again before the next frame is stepped.
    if (c.menuOpen) rt.time.timeScale = 0;
    driver.Release();
    rt.time.timeScale = 1;
    Step();
    const bool shaking = TrayShaking();
    Step();
    pause->SetEnabled(true);

    switch (c.result) {
      case Result::Joined:
        EXPECT_FALSE(frontRef) << "merged into the target";
        EXPECT_EQ(target->combo, pieces + 1);
        EXPECT_EQ(score->combo, 4);
        break;
      case Result::Marked:
        ASSERT_TRUE(frontRef);
        EXPECT_EQ(next->Object().GetChild(0), frontRef.Get()) << "still at the front";
        EXPECT_TRUE(target->errorObj);
        EXPECT_EQ(score->combo, 0);
        EXPECT_TRUE(shaking) << "the hand reacts to \"Stop\"";
        break;
      case Result::Nothing:
        ASSERT_TRUE(frontRef);
        EXPECT_EQ(next->Object().GetChild(0), frontRef.Get());
        EXPECT_FALSE(target->errorObj);
        EXPECT_EQ(target->combo, pieces);
        EXPECT_EQ(score->combo, 3);
        EXPECT_FALSE(shaking);
        break;
    }
  }
}

TEST_F(LaneDropTest, ADroppedUnitThatDoesNotJoinGlidesBackToItsSlot) {
  engine::InputDriver driver(rt);
  engine::SceneObject* frontObj = next->Object().GetChild(0);
  const glm::vec3 slot = next->GetDispPoint(0);
  driver.PressWorld(frontObj->transform.Position());
  // The origin lies more than 3 units above the slot, far enough to prove that the unit really
  // left its place before it is let go.
  driver.MoveToWorld({0, 0, 0}, 20);
  EXPECT_GT(frontObj->transform.Position().y, slot.y + 3) << "it followed the finger";
  driver.Release();
  Step(60);
  EXPECT_NEAR(frontObj->transform.Position().x, slot.x, 1e-3f);
  EXPECT_NEAR(frontObj->transform.Position().y, slot.y, 1e-3f);
  EXPECT_TRUE(next->tapOnceFlag) << "still under drag control, resting";
  EXPECT_FALSE(next->nowTapFlag);
}

}  // namespace
}  // namespace lane_test
