/*
 * Checks what happens when a dropped unit merges into a target of the same kind: piece layout,
 * voice, effects, camera shake, score and combo pop-ups. A test queues a unit with AddJointObj and
 * steps one frame, in which the target takes one entry from its queue. The join raises the chain
 * in score and creates a pop-up that carries its points; these reach the score only when the
 * pop-up's flight ends, and the label then counts up to them. Units and pop-ups disappear while
 * the tests run, so order matters: pointers are taken before a step and counts after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ParticleSystem.h"
#include "engine/anim/StateGraphBuilder.h"
#include "game/data/ComboData.h"
#include "game/play/TextAddScore.h"
#include "game/play/TextCombo.h"
#include "game/presentation/AnimCamera.h"
#include "game/sound/ControlSound.h"
#include "game/sound/ControlSoundCell.h"
#include "game/units/LayoutSushi.h"
#include "game/units/LayoutSushiCell.h"
#include "game/units/UnitStateDisappear.h"
#include "support/PlayFixture.h"

namespace {

using Kind = SushiDataTypes::SushiType;
using Voice = ControlSound::VoiceType;

// A play whose main camera shakes, with a strength that is not capped for the pieces tested here.
class Joining : public play_test::PlayFixture {
 protected:
  // The base set-up comes first because it provides the camera. The machine gets one resting state
  // and the "Shake" trigger, so AnimCamera has something to drive while the tests read only its
  // power.
  void SetUp() override {
    PlayFixture::SetUp();
    engine::StateGraphBuilder b;
    b.Trigger("Shake");
    b.State("Rest");
    camera->Object().AddComponent<engine::StateMachine>(b.Build());
    shake = &camera->Object().AddComponent<AnimCamera>();
    shake->powerMax = 1;
  }

  struct Dropped {
    // A Ref can be asked with IsNone after the unit is destroyed. The piece is a plain pointer, to
    // be compared or used only where it is known to have survived, as in the join to five.
    engine::Ref<engine::SceneObject> unit;
    ActionSushi* piece;
  };
  /// Drops a new unit of the target's kind on it and runs the frame in which it merges.
  Dropped Join(UnitSushi& target) {
    UnitSushi& incoming = MakeUnit(target.sushiCell->type, {-3, -6});
    // Taken before the step, because the incoming unit no longer exists after it.
    Dropped dropped{&incoming.Object(), incoming.sushiAct.Get()};
    target.AddJointObj(&incoming.Object());
    Step();
    return dropped;
  }
  std::vector<TextAddScore*> ScorePopups() const { return ChildrenWith<TextAddScore>(misc->Object()); }
  std::vector<TextCombo*> ComboPopups() const { return ChildrenWith<TextCombo>(misc->Object()); }
  int EffectsNamed(const UnitSushi& unit, const std::string& name) const {
    int n = 0;
    for (engine::SceneObject* child : unit.Object().Children()) n += child->name == name;
    return n;
  }
  int LastVoice() {
    return GlobalParam::controlSound(rt)->cellDic.at(ControlSound::CellType::Voice)->nowPlay;
  }

  AnimCamera* shake = nullptr;
};

// One target grows from one piece to seven. Up to four, pieces are added and arranged by the
// layout; at five the incoming piece replaces them all in big size; beyond that the same piece
// stays and only its scale changes.
TEST_F(Joining, JoinsRearrangeUpToFourThenReplaceAtFiveAndGrowAfter) {
  UnitSushi& target = MakeLaneUnit(Kind::Maguro, {1, 2});
  const glm::vec3 at = target.Object().transform.Position();
  const LayoutSushiCell& layout =
      *GlobalParam::layoutSushi(rt)->GetLayoutObject(SushiDataTypes::LayoutType::Normal);
  struct Case {
    int pieces;
    Voice voice;
    int shownPieces;  // 0: the layout's count
    float bigScale;   // 0: laid out by the arrangement
  };
  const Case cases[] = {
      {2, Voice::V02p1, 0, 0},    {3, Voice::V13p1, 0, 0},    {4, Voice::V33p1, 0, 0},
      {5, Voice::V44p1, 1, 1.5f}, {6, Voice::V44p1, 1, 1.5f}, {7, Voice::V44p1, 1, 1.75f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pieces);
    // Remembered from before the join, to tell afterwards whether the old pieces were thrown out
    // (at five) or kept (at six and seven).
    std::vector<ActionSushi*> before = ChildrenWith<ActionSushi>(target.Object());
    Dropped incoming = Join(target);

    EXPECT_EQ(target.combo, c.pieces);
    EXPECT_TRUE(incoming.unit.IsNone()) << "the dropped unit ends inside the join";
    EXPECT_EQ(target.Object().transform.Position(), at) << "the target keeps its place";
    EXPECT_EQ(LastVoice(), static_cast<int>(c.voice));
    // Exactly one of each holds only because the wait at the end of the previous round outlived
    // that round's effects.
    EXPECT_EQ(EffectsNamed(target, "effect_tama"), 1);
    EXPECT_EQ(EffectsNamed(target, "effect_bou"), 1);
    EXPECT_EQ(EffectsNamed(target, "effect_smoke"), c.pieces == 5 ? 1 : 0);
    // No shake below five pieces, then 0.02 per piece: 0.10 at five, 0.12 at six, 0.14 at seven.
    // The power is set back to 0 so that the next reading belongs to the next join.
    EXPECT_NEAR(shake->power, c.pieces >= 5 ? 0.02f * c.pieces : 0, 1e-6);
    shake->power = 0;

    std::vector<ActionSushi*> pieces = ChildrenWith<ActionSushi>(target.Object());
    if (c.bigScale == 0) {
      ASSERT_EQ(pieces.size(), static_cast<std::size_t>(c.pieces));
      // The arrangements start at two pieces, so entry 0 is for 2 and entry 2 is for 4.
      const auto& references = layout.dataPosition[c.pieces - 2];
      for (std::size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_EQ(pieces[i]->Object().transform.LocalPosition(), references[i]->transform.LocalPosition());
        EXPECT_EQ(pieces[i]->Object().transform.LocalScale(), references[i]->transform.LocalScale());
      }
      EXPECT_EQ(target.plateAct->Object().transform.LocalScale(),
                layout.dataScale[c.pieces - 2]->transform.LocalScale());
    } else {
      ASSERT_EQ(pieces.size(), 1u);
      EXPECT_NEAR(pieces[0]->Object().transform.LocalScale().x, c.bigScale, 1e-5);
      EXPECT_NEAR(target.plateAct->Object().transform.LocalScale().x, c.bigScale, 1e-5);
      // The effect centre rises by half of the growth: 0.25 at scale 1.5 and 0.375 at 1.75.
      EXPECT_NEAR(target.particleCenetrOffset.y, (c.bigScale - 1) * 0.5f, 1e-5);
      if (c.pieces == 5) {
        EXPECT_EQ(pieces[0], incoming.piece) << "the incoming piece alone, grown";
        for (ActionSushi* old : before) EXPECT_EQ(old->Object().Parent(), &removeFolder->Object());
      } else {
        EXPECT_EQ(pieces, before) << "from then on the piece only grows";
      }
    }
    EXPECT_EQ(target.sushiAct.Get(), pieces[0]);
    EXPECT_FALSE(target.GetComponent<engine::StateMachine>()->GetBool(UnitSushi::kJointParameter));
    // Long enough for flung pieces and join effects to disappear, so the next join starts with an
    // empty remove folder.
    RunSeconds(1.2f);
    EXPECT_EQ(removeFolder->Object().ChildCount(), 0) << "leftovers are flung and gone";
    EXPECT_EQ(EffectsNamed(target, "effect_tama") + EffectsNamed(target, "effect_bou"), 0);
  }
}

// The chain belongs to the score and not to a unit, so joins on twelve different targets count 1
// to 12. The factor stops at 10, while the combo text goes on to show 11 and 12.
TEST_F(Joining, ScoresFromTheComboTableTimesTheChainUpToTen) {
  const ComboData& combo = *GlobalParam::comboData(rt);
  const auto rarity = GlobalParam::sushiData(rt)->GetData(Kind::Ebi).appear_rate;
  for (int chain = 1; chain <= 12; ++chain) {
    SCOPED_TRACE(chain);
    UnitSushi& target = MakeLaneUnit(Kind::Ebi, {0, 2});
    Join(target);
    EXPECT_EQ(score->combo, chain);
    ASSERT_FALSE(ScorePopups().empty());
    // Earlier pop-ups may still be in flight, so the newest one, last among the children, is the
    // one to read.
    EXPECT_EQ(ScorePopups().back()->add, combo.GetScore(rarity, 2) * std::min(chain, 10));
    if (chain == 12) {
      EXPECT_EQ(ScorePopups().back()->add, 10 * combo.GetScore(rarity, 2));
    }
    EXPECT_EQ(ComboPopups().size(), chain >= 2 ? 1u : 0u)
        << "one combo pop-up per unit, none for a first join";
    if (chain >= 2) {
      EXPECT_EQ(ComboPopups().back()->text(), std::to_string(chain) + TextCombo::kSuffixEN);
    }
    // Removes the target together with its combo pop-up; otherwise the next round would find two.
    rt.Destroy(&target.Object());
    Step();
  }

  // A wrong drop breaks the chain: the next join scores once and shows no combo.
  UnitSushi& target = MakeLaneUnit(Kind::Ebi, {0, 2});
  target.AddErrorObj();
  Join(target);
  EXPECT_EQ(score->combo, 1);
  EXPECT_EQ(ScorePopups().back()->add, combo.GetScore(rarity, 2));
  EXPECT_TRUE(ComboPopups().empty());
}

// The queue is worked off at one unit per frame, oldest first. After the first step only the first
// unit is gone, after the second both are.
TEST_F(Joining, TwoQueuedUnitsMergeInDropOrderEachWithItsOwnPopup) {
  UnitSushi& target = MakeLaneUnit(Kind::Shake, {-2, 1});
  engine::Ref<engine::SceneObject> first = &MakeUnit(Kind::Shake, {3, -6}).Object();
  engine::Ref<engine::SceneObject> second = &MakeUnit(Kind::Shake, {3, -6}).Object();
  target.AddJointObj(first.Get());
  target.AddJointObj(second.Get());
  Step();
  EXPECT_EQ(target.combo, 2);
  EXPECT_TRUE(first.IsNone());
  EXPECT_FALSE(second.IsNone());
  Step();
  EXPECT_TRUE(second.IsNone());
  EXPECT_EQ(target.combo, 3);
  EXPECT_TRUE(target.jointObj.empty());
  std::vector<TextAddScore*> popups = ScorePopups();
  ASSERT_EQ(popups.size(), 2u);
  EXPECT_EQ(popups[0]->add, 100) << "2 pieces at chain 1";
  EXPECT_EQ(popups[1]->add, 600) << "3 pieces (300) at chain 2";
  // Extra frames on an empty queue must not merge anything a second time.
  Step(3);
  EXPECT_EQ(target.combo, 3) << "each entry merges once";
}

// Follows one pop-up through its stages: floating with its unit, flying to the label, handing over
// its points, and removing itself while the label counts.
TEST_F(Joining, PopupPointsReachTheScoreOnlyAtTheEndOfItsFlight) {
  UnitSushi& target = MakeLaneUnit(Kind::Maguro, {2, -1});
  Join(target);
  ASSERT_EQ(ScorePopups().size(), 1u);
  TextAddScore& popup = *ScorePopups()[0];
  EXPECT_EQ(popup.text(), "100p");
  EXPECT_NEAR(popup.Object().transform.LocalScale().x, 1.4f, 1e-5) << "a unit of two pieces";
  // Floating: it follows its unit, 2 units above it.
  target.Object().transform.SetPosition({-1, 0.5f, 8});
  Step();
  EXPECT_NEAR(popup.Object().transform.Position().x, -1, 1e-4);
  EXPECT_NEAR(popup.Object().transform.Position().y, 2.5f, 1e-4);

  auto& machine = *popup.GetComponent<engine::StateMachine>();
  const glm::vec2 goal(machine.GetFloat(TextAddScore::kTargetX), machine.GetFloat(TextAddScore::kTargetY));
  int frames = 0;
  while (score->score == 0 && frames++ < 200) Step();
  ASSERT_EQ(score->score, 100);
  EXPECT_GT(frames, 55) << "the points wait for the flight";
  EXPECT_FALSE(popup.useSushiPos);
  EXPECT_EQ(popup.rectTransform->AnchoredPosition(), goal);
  // The label at the top left: the pop-up's goal is half its height left of and above its centre.
  glm::vec3 label = misc->Object().transform.InverseTransformPoint(scoreLabel->Object().transform.Position());
  EXPECT_NEAR(goal.x, label.x - 50, 1e-3);
  EXPECT_NEAR(goal.y, label.y + 50, 1e-3);

  std::vector<int> shown;
  // The label must pass through values between 0 and 100 without ever falling, and reach 100
  // within these 40 frames.
  for (int i = 0; i < 40; ++i) {
    Step();
    shown.push_back(scoreLabel->preScore());
  }
  EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](int s) { return s > 0 && s < 100; })) << "it counts";
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  EXPECT_EQ(scoreLabel->text(), "100p");
  EXPECT_TRUE(ScorePopups().empty()) << "a finished pop-up removes itself";
}

TEST_F(Joining, PointsArriveEvenWhenTheUnitLeftDuringTheFlight) {
  UnitSushi& target = MakeLaneUnit(Kind::Maguro, {2, -1});
  Join(target);
  // The pop-up loses the unit it follows right after the join, yet it must still complete its
  // flight and deliver.
  rt.Destroy(&target.Object());
  RunSeconds(2);
  EXPECT_EQ(score->score, 100);
  EXPECT_EQ(scoreLabel->text(), "100p");
}

TEST_F(Joining, ComboPopupReplacesTheUnitsOldOneAndGoesWithTheUnit) {
  UnitSushi& target = MakeLaneUnit(Kind::Maguro, {2, -1});
  // Sets the chain by hand to test CreateCombo without a join: 1 shows nothing, 2 is the first
  // value with a pop-up.
  score->combo = 1;
  target.CreateCombo();
  EXPECT_TRUE(ComboPopups().empty());
  score->combo = 2;
  target.CreateCombo();
  TextCombo* old = target.textCombo.Get();
  ASSERT_TRUE(old);
  target.CreateCombo();
  // The replaced pop-up is counted out only after a step. From here on old serves only as an
  // address to compare with.
  Step();
  ASSERT_EQ(ComboPopups().size(), 1u);
  EXPECT_NE(ComboPopups()[0], old);
  EXPECT_NEAR(ComboPopups()[0]->Object().transform.Position().y, -2, 1e-4) << "one unit under the unit";
  rt.Destroy(&target.Object());
  Step();
  EXPECT_TRUE(ComboPopups().empty());
}

}  // namespace
