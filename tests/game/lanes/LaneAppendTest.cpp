/*
 * Checks when the rare, super-rare and fever events of a stage come, and how a unit is announced
 * before it joins the hand's queue. The first test builds the lanes from a changed stage row and
 * reads the rates given to the state machines; the others run the real play scene. There a unit
 * first hangs under the display lane's `moveTransform`, and `AddMenuEnd` then makes the same
 * object the last child of the next lane. The kind is looked for separately in `next->sushiArray`,
 * from which the hand deals.
 */
#include "engine/SpriteRenderer.h"
#include "tests/game/lanes/LaneFixture.h"

namespace lane_test {
namespace {

using AppearRate = SushiData::AppearRate;

class LaneAppendTest : public LaneFixture {};

// The rates are one over the seconds between two events. For 60, 50, 40, 20 the gaps are 10, 10
// and 20 s, so the next lane gets 0.1, 0.1 and 0.05, and the append lane, 2 s shorter each time,
// 1/8, 1/8 and 1/18.
TEST_F(LaneAppendTest, EventSpeedsOfBothLanesFromTheStageTimes) {
  struct Case {
    int gameTime, rare, superRare, fever;
  } cases[] = {{60, 50, 40, 20}, {60, 48, 36, 18}, {90, 70, 45, 30}};
  MakePlay();
  for (const Case& c : cases) {
    auto row = Row();
    row->game_time = c.gameTime;
    row->event_time1 = c.rare;
    row->event_time2 = c.superRare;
    row->event_time3 = c.fever;
    auto& lanes = container->AddComponent<LaneFolder>();
    lanes.stageCell = row;
    lanes.nextTemplate = content::MakeNextLaneTemplate();
    lanes.appendTemplate = content::MakeAppendLaneTemplate();
    // The folder builds its lanes in this step, so the row and the templates must be set before
    // it. The next lane is child 0, the append lane child 1.
    Step();
    auto* nextMachine = container->GetChild(0)->GetComponent<engine::StateMachine>();
    auto* appendMachine = container->GetChild(1)->GetComponent<engine::StateMachine>();
    const float gaps[] = {float(c.gameTime - c.rare), float(c.rare - c.superRare),
                          float(c.superRare - c.fever)};
    const char* names[] = {"RareTime", "SuperRareTime", "FeverTime"};
    for (int i = 0; i < 3; ++i) {
      EXPECT_FLOAT_EQ(nextMachine->GetFloat(names[i]), 1 / gaps[i]) << names[i];
      // Each display of 2 seconds ends where the next lane's event starts.
      EXPECT_FLOAT_EQ(appendMachine->GetFloat(names[i]), 1 / (gaps[i] - content::kDisplayLength)) << names[i];
    }
    // The container serves all cases, so the folder and its lanes must go before the next case, or
    // `GetChild(0)` would still find the old ones.
    rt.Destroy(&lanes);
    for (engine::SceneObject* child : container->Children()) rt.Destroy(child);
    Step();
  }
}

// A whole event timeline of Stage01 (60 s; events with 50, 40 and 20 s left): the rare kind is shown from
// 8 s and dealt from 10 s, the super-rare kind from 18 and 20 s, the fever from 40 s.
TEST_F(LaneAppendTest, RarityEventsOfAPlayInTheirOrderAndTimes) {
  Play();
  const Kind rare = play->stageCell->rare1, superRare = play->stageCell->superrare1;
  auto has = [](const std::vector<Kind>& kinds, Kind kind) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
  };
  engine::SceneObject* holder = append->moveTransform.Get();
  // Frame numbers counted from 1; -1 means not seen yet.
  struct Seen {
    int shown = -1, handedOver = -1;
  } rareSeen, superRareSeen;
  int rareDealt = -1, superRareDealt = -1, fever = -1;
  engine::Ref<engine::SceneObject> shown;
  // 41 s, one second beyond the fever at 40 s.
  for (int frame = 1; frame <= 41 * 60; ++frame) {
    Step();
    // Until the rare kind is dealt, a shown unit counts as the rare one, afterwards as the
    // super-rare one. This choice must stay above the update of `rareDealt`: when handover and
    // dealing fall in the same frame, the handover still belongs to the rare unit.
    Seen& seen = rareDealt < 0 ? rareSeen : superRareSeen;
    if (holder->ChildCount() > 0 && seen.shown < 0) {
      seen.shown = frame;
      shown = holder->GetChild(0);
      auto* unit = shown->GetComponent<UnitSushi>();
      EXPECT_EQ(unit->sushiCell->type, rareDealt < 0 ? rare : superRare);
      EXPECT_EQ(append->GetTransform().Position(), next->GetDispPoint(unit->nextLength))
          << "where it joins the queue";
      EXPECT_EQ(unit->nextLength, next->GetNextLength(next->Object().ChildCount()));
    }
    if (seen.shown >= 0 && seen.handedOver < 0 && shown && shown->Parent() == &next->Object()) {
      seen.handedOver = frame;
      EXPECT_EQ(next->Object().GetChild(next->Object().ChildCount() - 1), shown.Get())
          << "the last of the queue";
    }
    if (rareDealt < 0 && has(next->sushiArray, rare)) rareDealt = frame;
    if (superRareDealt < 0 && has(next->sushiArray, superRare)) superRareDealt = frame;
    if (fever < 0 && next->contMin == 5) fever = frame;
  }
  // Allows three frames either way, so 480 accepts 477 to 483. An event that never came keeps its
  // -1 and fails.
  auto near = [](int frame, int expected) { return frame >= expected - 3 && frame <= expected + 3; };
  EXPECT_PRED2(near, rareSeen.shown, 8 * 60);
  EXPECT_PRED2(near, rareSeen.handedOver, 10 * 60);
  EXPECT_PRED2(near, rareDealt, 10 * 60);
  EXPECT_PRED2(near, superRareSeen.shown, 18 * 60);
  EXPECT_PRED2(near, superRareSeen.handedOver, 20 * 60);
  EXPECT_PRED2(near, superRareDealt, 20 * 60);
  EXPECT_PRED2(near, fever, 40 * 60);
  EXPECT_EQ(next->sushiArray.size(), 4u);
  EXPECT_TRUE(play->feverLightAnimator->Object().ActiveSelf());
}

TEST_F(LaneAppendTest, ADisplayBehindAFullQueueTakesSlotSixAndStaysRaisedInTheQueue) {
  Play();
  // Ten frames are enough for the hand to fill its queue to six, which the slot numbers below rest
  // on.
  Step(10);
  ASSERT_EQ(next->Object().ChildCount(), 6);
  engine::SceneObject* holder = append->moveTransform.Get();

  for (AppearRate rate : {AppearRate::N1, AppearRate::None}) {
    append->AddMenuWithRate(rate);
    EXPECT_EQ(holder->ChildCount(), 0) << "nothing to show";
  }
  append->GetTransform().SetLocalScale(glm::vec3(0.3f));  // as the display before left it
  append->AddMenuWithRate(AppearRate::R1);
  ASSERT_EQ(holder->ChildCount(), 1);
  engine::SceneObject* shown = holder->GetChild(0);
  EXPECT_EQ(shown->transform.LocalScale(), glm::vec3(1))
      << "its own size in the holder, whatever the lane's scale";
  EXPECT_EQ(shown->transform.LocalPosition(), glm::vec3(0));
  EXPECT_EQ(shown->GetComponent<UnitSushi>()->sushiCell->type, play->stageCell->rare1);
  // With six units waiting, the shown one gets length 6.5, and the lane itself moves to the point
  // for that length.
  EXPECT_EQ(shown->GetComponent<UnitSushi>()->nextLength, 6.5f);
  EXPECT_EQ(append->GetTransform().Position(), next->GetDispPoint(6.5f));
  EXPECT_NEAR(append->targetScale.x, 0.25f, 1e-6f);
  // `scaleMulti` is the part of the way to `targetScale`: 1 + (0.25 - 1) * 0.5 = 0.625. The way
  // starts from 1, so the 0.3 set above no longer counts.
  append->scaleMulti = 0.5f;
  Step();
  EXPECT_NEAR(append->GetTransform().LocalScale().x, 0.625f, 1e-6f) << "halfway from 1 to 0.25";

  // Hands over the same object, not a copy, as the seventh child at index 6.
  append->AddMenuEnd();
  EXPECT_EQ(holder->ChildCount(), 0);
  ASSERT_EQ(next->Object().ChildCount(), 7);
  EXPECT_EQ(next->Object().GetChild(6), shown);
  Step(5);
  EXPECT_EQ(next->Object().ChildCount(), 7) << "no dealing while six or more wait";
  for (auto* r : shown->GetComponentsInChildren<engine::SpriteRenderer>(true))
    EXPECT_EQ(r->sortingOrder, 500);
  // The unit keeps the small scale it had reached on the display after changing its parent.
  EXPECT_NEAR(shown->transform.LocalScale().x, 0.25f, 1e-6f);
}

}  // namespace
}  // namespace lane_test
