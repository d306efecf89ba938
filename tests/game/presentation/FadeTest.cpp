/*
 * Steps fades through time and checks the values they report, the opacity they write and what they
 * do at the end. FadeBase turns elapsed time into a value and tells its listeners; FadeInOut
 * applies such a fade to a sprite or to its direct children; FadeInOutTrain adds an eased curve, a
 * change of depth and a material value. The tests set the fields right after adding the component
 * and before the first step, because the start value is applied ahead of the first frame. Most
 * steps are a quarter of a second, so the expected numbers can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <vector>

#include "engine/SpriteRenderer.h"
#include "engine/core/Runtime.h"
#include "game/presentation/FadeBase.h"
#include "game/presentation/FadeInOut.h"
#include "game/presentation/FadeInOutTrain.h"

namespace {

using Calls = std::vector<std::pair<float, bool>>;

TEST(FadeBase, ReportsEveryFrameAndTheEndValueOnce) {
  engine::Runtime rt;
  auto& fade = rt.CreateObject("fade").AddComponent<FadeBase>();
  fade.endValue = 10;
  Calls calls;
  fade.AddCallback([&](float v, bool end) { calls.emplace_back(v, end); });
  // The -1 marks the second listener in the shared list, so the list shows the order of the calls
  // as well as their values.
  fade.AddCallback([&](float, bool) { calls.emplace_back(-1, false); });  // the second listener comes after
  // Steps of 0.3 give 3, 6 and 9; the fourth passes the full time and is held at 10 with the end
  // flag set. The last two steps must report nothing more.
  for (int i = 0; i < 6; ++i) rt.Step(0.3f);
  Calls expected{{3, false}, {-1, false}, {6, false}, {-1, false},
                 {9, false}, {-1, false}, {10, true}, {-1, false}};
  ASSERT_EQ(calls.size(), expected.size());
  for (std::size_t i = 0; i < calls.size(); ++i) {
    EXPECT_NEAR(calls[i].first, expected[i].first, 1e-4) << i;
    EXPECT_EQ(calls[i].second, expected[i].second) << i;
  }
  EXPECT_FLOAT_EQ(fade.value, 10);
}

TEST(FadeBase, ZeroTimeNeverRunsAndScaledTimeZeroStandsStill) {
  engine::Runtime rt;
  auto& never = rt.CreateObject("never").AddComponent<FadeBase>();
  never.fadeTime = 0;
  never.startValue = 4;
  int neverCalls = 0;
  never.AddCallback([&](float, bool) { ++neverCalls; });
  auto& paused = rt.CreateObject("paused").AddComponent<FadeBase>();
  // Scaled time now stands still for both fades, and the steps below must leave the timer at 0.
  rt.time.timeScale = 0;
  for (int i = 0; i < 3; ++i) rt.Step(0.25f);
  EXPECT_EQ(neverCalls, 0);
  EXPECT_FLOAT_EQ(never.value, 4);  // the start value, set before the first frame
  EXPECT_FLOAT_EQ(paused.timer, 0);
  EXPECT_FLOAT_EQ(paused.value, 0);
}

class FadeFixture : public testing::Test {
 protected:
  engine::SpriteRenderer& AddSprite(engine::SceneObject& o, float alpha) {
    auto& sr = o.AddComponent<engine::SpriteRenderer>();
    // The three colour parts differ from one another and from 0 and 1, so a fade that touched more
    // than the opacity would show.
    sr.color = {0.2f, 0.4f, 0.6f, alpha};
    return sr;
  }
  engine::Runtime rt;
};

struct FadeCase {
  const char* name;
  float fadeTime;
  bool fadeIn;
  FadeInOut::EndType endType;
  int frames;   // of 0.25 s
  float alpha;  // times the sprite's own 0.8
  bool active;
  bool destroyed;
  bool fadeGone;
  // Without this operator GoogleTest would print a failing case as raw bytes.
  friend std::ostream& operator<<(std::ostream& os, const FadeCase& c) { return os << c.name; }
};

class FadeInOutCases : public FadeFixture, public testing::WithParamInterface<FadeCase> {};

TEST_P(FadeInOutCases, OpacityAndEndAction) {
  const FadeCase& c = GetParam();
  engine::SceneObject& o = rt.CreateObject("sprite");
  auto& sr = AddSprite(o, 0.8f);
  // The handle outlives the object, so it can still be asked after the end action has destroyed
  // it.
  engine::Ref<engine::SceneObject> handle(&o);
  auto& fade = o.AddComponent<FadeInOut>();
  fade.fadeTime = c.fadeTime;
  fade.fadeIn = c.fadeIn;
  fade.endType = c.endType;
  for (int i = 0; i < c.frames; ++i) rt.Step(0.25f);
  ASSERT_EQ(handle.IsNone(), c.destroyed);
  // Past this point sr and o are used directly, and both would dangle once the object is
  // destroyed.
  if (c.destroyed) return;
  EXPECT_NEAR(sr.color.w, 0.8f * c.alpha, 1e-5);
  EXPECT_FLOAT_EQ(sr.color.x, 0.2f);  // the colour stays
  EXPECT_EQ(o.ActiveSelf(), c.active);
  EXPECT_EQ(o.GetComponent<FadeInOut>() == nullptr, c.fadeGone);
}

// Two steps of 0.25 s exactly fill a fade of 0.5 s. OffActive expects full opacity although it
// faded out, so the object is whole when switched on again. The last case takes a third step to
// show that a finished fade stays clear.
INSTANTIATE_TEST_SUITE_P(Ends, FadeInOutCases,
                         testing::Values(FadeCase{"ZeroTimeFadeInEndsAtOnceOpaque", 0, true,
                                                  FadeInOut::EndType::Nothing, 1, 1, true, false, true},
                                         FadeCase{"ZeroTimeFadeOutEndsAtOnceClear", 0, false,
                                                  FadeInOut::EndType::Nothing, 1, 0, true, false, true},
                                         FadeCase{"HalfWayIn", 1, true, FadeInOut::EndType::Nothing, 2, 0.5f,
                                                  true, false, false},
                                         FadeCase{"HalfWayOut", 1, false, FadeInOut::EndType::Nothing, 2,
                                                  0.5f, true, false, false},
                                         FadeCase{"OffActiveRestoresFullOpacity", 0.5f, false,
                                                  FadeInOut::EndType::OffActive, 2, 1, false, false, true},
                                         FadeCase{"DestroyRemovesTheObject", 0.5f, false,
                                                  FadeInOut::EndType::Destroy, 2, 0, false, true, true},
                                         FadeCase{"NothingLeavesItFaded", 0.5f, false,
                                                  FadeInOut::EndType::Nothing, 3, 0, true, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FadeFixture, BeforeTheFirstFrameAFadeInIsClearAndAFadeOutWhole) {
  auto& in = AddSprite(rt.CreateObject("in"), 1);
  in.Object().AddComponent<FadeInOut>().fadeIn = true;
  auto& out = AddSprite(rt.CreateObject("out"), 1);
  out.Object().AddComponent<FadeInOut>().fadeIn = false;
  rt.time.timeScale = 0;  // the per-frame steps add nothing, so what shows is the step before the first frame
  // One step is enough to start both fades; fully clear and fully opaque are what each must show
  // before any time has passed.
  rt.Step(0.25f);
  EXPECT_FLOAT_EQ(in.color.w, 0);
  EXPECT_FLOAT_EQ(out.color.w, 1);
}

TEST_F(FadeFixture, WithChildrenOnlyTheDirectChildrenFadeSharingTheFirstOpacity) {
  engine::SceneObject& parent = rt.CreateObject("parent");
  auto& own = AddSprite(parent, 0.9f);
  auto& first = AddSprite(parent.AddChild("first"), 0.6f);
  engine::SceneObject& second = parent.AddChild("second");
  auto& secondSprite = AddSprite(second, 1.0f);
  auto& grandchild = AddSprite(second.AddChild("grandchild"), 1.0f);
  auto& fade = parent.AddComponent<FadeInOut>();
  fade.fadeTime = 1;
  fade.hasChild = true;
  fade.fadeIn = true;
  rt.Step(0.25f);
  rt.Step(0.25f);
  EXPECT_FLOAT_EQ(own.color.w, 0.9f);
  // The full opacity is taken from the first child, 0.6, so at half time both children get 0.5 *
  // 0.6 = 0.3. The parent's own sprite and the grandchild keep theirs.
  EXPECT_FLOAT_EQ(fade.alphaOrg, 0.6f);
  EXPECT_NEAR(first.color.w, 0.3f, 1e-5);
  EXPECT_NEAR(secondSprite.color.w, 0.3f, 1e-5);  // the first child's full opacity, not its own
  EXPECT_FLOAT_EQ(grandchild.color.w, 1.0f);
}

TEST_F(FadeFixture, ResetTimerStartsAgain) {
  auto& sr = AddSprite(rt.CreateObject("sprite"), 1);
  auto& fade = sr.Object().AddComponent<FadeInOut>();
  fade.fadeTime = 1;
  fade.endType = FadeInOut::EndType::Nothing;
  rt.Step(0.5f);
  fade.ResetTimer();
  rt.Step(0.25f);
  // Counted from the reset, a quarter of the fade-out has passed, which leaves 0.75. Without the
  // reset it would be three quarters, leaving 0.25.
  EXPECT_NEAR(sr.color.w, 0.75f, 1e-5);
}

TEST_F(FadeFixture, TrainFadeInAtHalfTimeIsEasedAndHalfWayInDepth) {
  engine::SceneObject& o = rt.CreateObject("train");
  o.transform.SetLocalPosition({3, 4, 0});
  auto& sr = AddSprite(o, 0.8f);
  auto& fade = o.AddComponent<FadeInOutTrain>();
  fade.fadeTime = 1;
  fade.fadeIn = true;
  fade.endType = FadeInOut::EndType::Nothing;
  rt.Step(0.25f);
  rt.Step(0.25f);
  // At half time the eased share is 0.75, as 1 - (1 - 0.5)^2 gives, and it multiplies the sprite's
  // own 0.8 to make 0.6.
  EXPECT_NEAR(sr.color.w, 0.75f * 0.8f, 1e-5);
  // The depth is not eased: it is 1.5 at half time and reaches 1 at the end, while x and y keep
  // their values.
  EXPECT_EQ(o.transform.LocalPosition(), glm::vec3(3, 4, 1.5f));
  ASSERT_TRUE(sr.material);
  EXPECT_FLOAT_EQ(sr.material->GetFloat("_ParentAlpha"), 1);
  rt.Step(0.5f);
  EXPECT_NEAR(sr.color.w, 0.8f, 1e-5);
  EXPECT_FLOAT_EQ(o.transform.LocalPosition().z, 1);
}

TEST_F(FadeFixture, TrainFadingItsChildrenMovesItsOwnDepthAndMaterialOnly) {
  engine::SceneObject& train = rt.CreateObject("train");
  auto& own = AddSprite(train, 1);
  engine::SceneObject& car = train.AddChild("car");
  car.transform.SetLocalPosition({1, 0, 0.25f});
  auto& carSprite = AddSprite(car, 0.8f);
  auto& fade = train.AddComponent<FadeInOutTrain>();
  fade.fadeTime = 1;
  fade.hasChild = true;
  fade.fadeIn = true;
  fade.endType = FadeInOut::EndType::Nothing;
  rt.Step(0.25f);
  rt.Step(0.25f);
  // The opacity goes to the car, with the same easing, while the depth and the material value stay
  // with the train.
  EXPECT_NEAR(carSprite.color.w, 0.75f * 0.8f, 1e-5);
  EXPECT_FLOAT_EQ(own.color.w, 1);
  EXPECT_FLOAT_EQ(train.transform.LocalPosition().z, 1.5f);
  // The car's local position is unchanged; it moves in depth only because its parent does.
  EXPECT_EQ(car.transform.LocalPosition(), glm::vec3(1, 0, 0.25f));
  ASSERT_TRUE(own.material);
  EXPECT_FLOAT_EQ(own.material->GetFloat("_ParentAlpha"), 1);
  // The car may have no material at all, so that is tested before looking for the value.
  EXPECT_FALSE(carSprite.material && carSprite.material->HasFloat("_ParentAlpha"));
}

}  // namespace
