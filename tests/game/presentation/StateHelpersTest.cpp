/*
 * Runs behaviours attached to animation states and checks what they do on entering, during and on
 * leaving a state. Each test builds a small graph, attaches a state machine to an object and steps
 * fixed frames. The first step enters the state at time 0, so progress starts with the second step
 * and a one-second state is left on the fifth quarter-second step. Movement and scale are read
 * from the object, and the light's circling from its material.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/anim/StateGraphBuilder.h"
#include "engine/anim/StateMachine.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/presentation/CommonAnimDestroy.h"
#include "game/presentation/CommonAnimMove.h"
#include "game/presentation/FeverLightStateRotate.h"

namespace {

using Curve = engine::AnimationCurve;

void ExpectNear(glm::vec2 actual, glm::vec2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// A pop-up whose one-second state "Move" carries the behaviour; frames of a quarter second, so that the
// state's normalised time runs 0, 0.25, 0.5, 0.75 and leaves at 1.
class MoveFixture : public ::testing::Test {
 protected:
  // The callback declares the graph's parameters before the states are built, since which of them
  // exist decides what CommonAnimMove does. The second callback sets the behaviour's own fields.
  engine::StateMachine& Attach(const std::function<void(engine::StateGraphBuilder&)>& parameters,
                               std::function<void(CommonAnimMove&)> configure = nullptr) {
    engine::StateGraphBuilder b;
    parameters(b);
    b.State("Move").Length(1).Behaviour<CommonAnimMove>(std::move(configure));
    b.State("Done");
    // Exit time 1 leaves "Move" after one full length, and "Done" has no behaviour, so nothing
    // moves the pop-up afterwards.
    b.Transition("Move", "Done").ExitTime(1);
    return pop.AddComponent<engine::StateMachine>(b.Build());
  }

  engine::Runtime rt;
  engine::SceneObject& pop = rt.CreateObject("AddScore");
  engine::RectTransform& rect = engine::RectTransform::Of(pop);
};

TEST_F(MoveFixture, MovesAlongTheClampedCurveAndEndsOnTheTarget) {
  struct Case {
    const char* name;
    bool withTargetPY;
    Curve curve;
    float moveEndLength;
    glm::vec2 at[3];  // normalised times 0.25, 0.5, 0.75
    glm::vec2 left;
  };
  // From (100, 40) towards the target (300, -60).
  const Case cases[] = {
      {"straight line", true, Curve::Linear(0, 0, 1, 1), 1, {{150, 15}, {200, -10}, {250, -35}}, {300, -60}},
      {"without TargetPY: to the origin",
       false,
       Curve::Linear(0, 0, 1, 1),
       1,
       {{75, 30}, {50, 20}, {25, 10}},
       {0, 0}},
      {"an overshooting curve stops at the target",
       true,
       Curve{{0, 0}, {0.5f, 1.5f}, {1, 1}},
       1,
       {{250, -35}, {300, -60}, {300, -60}},
       {300, -60}},
      {"moveEndLength 0.5 arrives halfway and stays",
       true,
       Curve::Linear(0, 0, 1, 1),
       0.5f,
       {{200, -10}, {300, -60}, {300, -60}},
       {300, -60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rect.SetAnchoredPosition({100, 40});
    auto& machine = Attach(
        [&](engine::StateGraphBuilder& b) {
          b.Float(CommonAnimMove::kTargetPX);
          // Leaving out TargetPY makes the origin the target for both axes, although TargetPX is
          // still set to 300.
          if (c.withTargetPY) b.Float(CommonAnimMove::kTargetPY);
        },
        [&](CommonAnimMove& m) {
          m.curve = c.curve;
          m.moveEndLength = c.moveEndLength;
        });
    // The targets are set before the first step, because that step already enters the state.
    machine.SetFloat(CommonAnimMove::kTargetPX, 300);
    if (c.withTargetPY) machine.SetFloat(CommonAnimMove::kTargetPY, -60);
    rt.Step(0.25f);
    ExpectNear(rect.AnchoredPosition(), {100, 40}, "at entry");
    for (const glm::vec2& expected : c.at) {
      rt.Step(0.25f);
      ExpectNear(rect.AnchoredPosition(), expected, "on the way");
    }
    rt.Step(0.25f);
    ASSERT_TRUE(machine.IsInState("Done"));
    ExpectNear(rect.AnchoredPosition(), c.left, "after leaving");
    // The pop-up is shared by all cases, so its machine is removed before the next one is
    // attached. Two machines would both move the same rectangle.
    rt.Destroy(&machine);
    rt.Step(0.25f);
  }
}

TEST_F(MoveFixture, ScalesOnlyWithBothScaleTargetsAndKeepsTheStoredZ) {
  for (bool withScale : {true, false}) {
    SCOPED_TRACE(withScale ? "TargetSX and TargetSY" : "TargetSX only");
    pop.transform.SetLocalScale({1, 1, 1});
    auto& machine = Attach(
        [&](engine::StateGraphBuilder& b) {
          // Here the targets come from the parameters' default values, with no SetFloat call
          // afterwards.
          b.Float(CommonAnimMove::kTargetPX)
              .Float(CommonAnimMove::kTargetPY)
              .Float(CommonAnimMove::kTargetSX, 2);
          if (withScale) b.Float("TargetSY", 3);
        },
        [](CommonAnimMove& m) {
          // The zeros for x and y must not show up in the result: those axes take their targets
          // from TargetSX and TargetSY, and only z = 5 comes from endSize.
          m.endSize = {0, 0, 5};
        });
    rt.Step(0.25f);
    rt.Step(0.25f);
    rt.Step(0.25f);
    // Three steps reach time 0.5, so each axis is halfway from 1: towards 2 it is 1.5, towards 3
    // it is 2 and towards 5 it is 3. With TargetSX alone no axis may change.
    glm::vec3 half = withScale ? glm::vec3(1.5f, 2, 3) : glm::vec3(1);
    EXPECT_EQ(pop.transform.LocalScale(), half);
    rt.Step(0.25f);
    rt.Step(0.25f);
    EXPECT_EQ(pop.transform.LocalScale(), withScale ? glm::vec3(2, 3, 5) : glm::vec3(1));
    rt.Destroy(&machine);
    rt.Step(0.25f);
  }
}

TEST(CommonAnimDestroyTest, RemovesTheObjectWhenItsStateIsLeft) {
  engine::Runtime rt;
  engine::SceneObject& message = rt.CreateObject("Message");
  engine::StateGraphBuilder b;
  b.State("Show").Length(1).Behaviour<CommonAnimDestroy>();
  b.State("Gone");
  b.Transition("Show", "Gone").ExitTime(1);
  message.AddComponent<engine::StateMachine>(b.Build());
  engine::Ref<engine::SceneObject> ref(&message);
  // Four steps reach time 0.75, still inside the state. The reference turns false once the object
  // is destroyed, so it can be tested after the fifth step without touching the object.
  for (int i = 0; i < 4; ++i) rt.Step(0.25f);
  EXPECT_TRUE(ref) << "still in its state";
  rt.Step(0.25f);
  EXPECT_FALSE(ref);
}

TEST(FeverLightStateRotateTest, EachSpotCirclesOncePerLoopFromItsPhaseOnTheImagesOwnMaterial) {
  engine::Runtime rt;
  engine::SceneObject& light = rt.CreateObject("FeverLight");
  engine::RectTransform::Of(light);
  auto& image = light.AddComponent<engine::Image>();
  auto shared = std::make_shared<engine::Material>("FeverLight");
  image.material = shared;
  engine::StateGraphBuilder b;
  b.State("Light").Length(2).Loop().Behaviour<FeverLightStateRotate>([](FeverLightStateRotate& f) {
    // The first two numbers are the circle's centre, the third is the starting phase as a fraction
    // of a turn, and the fourth is passed through unchanged, which is why 9 comes back in each
    // case.
    f.vecArray = {{0.5f, 0.5f, 0, 0}, {0.2f, 0.7f, 0.25f, 9}};
  });
  light.AddComponent<engine::StateMachine>(b.Build());
  struct Case {
    float normalizedTime;
    glm::vec4 first, second;
  };
  // A quarter turn every half second of the two-second loop; rad 0.1.
  const Case cases[] = {{0, {0.5f, 0.6f, 0, 0}, {0.3f, 0.7f, 0.25f, 9}},
                        {0.25f, {0.6f, 0.5f, 0, 0}, {0.2f, 0.6f, 0.25f, 9}},
                        {0.5f, {0.5f, 0.4f, 0, 0}, {0.1f, 0.7f, 0.25f, 9}},
                        {1.25f, {0.6f, 0.5f, 0, 0}, {0.2f, 0.6f, 0.25f, 9}}};
  // Starts one step below zero because the first step only enters the state. Each further half
  // second is 0.25 of the two-second loop.
  float stepped = -0.25f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.normalizedTime);
    while (stepped < c.normalizedTime) {
      rt.Step(0.5f);
      stepped += 0.25f;
    }
    const engine::Material& m = *image.material;
    for (int k = 0; k < 4; ++k) {
      EXPECT_NEAR(m.GetVector("_CircleCenter1")[k], c.first[k], 1e-5f) << k;
      EXPECT_NEAR(m.GetVector("_CircleCenter2")[k], c.second[k], 1e-5f) << k;
    }
    // Array entries 0 and 1 go to the names ending in 1 and 2. No vector may be written under 0 or
    // for a third spot that does not exist.
    EXPECT_FALSE(m.HasVector("_CircleCenter0"));
    EXPECT_FALSE(m.HasVector("_CircleCenter3"));
  }
  EXPECT_NE(image.material, shared);
  EXPECT_TRUE(shared->Vectors().empty()) << "other images with the shared material keep still";
}

}  // namespace
