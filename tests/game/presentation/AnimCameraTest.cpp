/*
 * Checks that a shake's strength follows the number of pieces and that the shake moves the camera
 * only in height, around its resting position. Each case builds a fresh camera, lets it start,
 * fires a shake and plays the animation's part by writing shakeValue.
 */
#include <gtest/gtest.h>

#include "engine/anim/StateGraphBuilder.h"
#include "engine/anim/StateMachine.h"
#include "engine/core/Runtime.h"
#include "game/presentation/AnimCamera.h"

namespace {

TEST(AnimCameraTest, ShakePowerGrowsWithThePiecesWithinTheBoundsAndOffsetsTheRestingHeight) {
  struct Case {
    int pieces;
    float powerMin, powerMax;
    float power;
  };
  // The power is 0.02 per piece, held between the two bounds: three pieces give 0.06, cut to 0.05,
  // and -4 is raised to 0.01.
  const Case cases[] = {{1, 0, 0.05f, 0.02f},      {2, 0, 0.05f, 0.04f}, {3, 0, 0.05f, 0.05f},
                        {100, 0, 0.05f, 0.05f},    {0, 0, 0.05f, 0},     {0, 0.01f, 0.05f, 0.01f},
                        {-4, 0.01f, 0.05f, 0.01f}, {5, 0, 0.08f, 0.08f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pieces);
    engine::Runtime rt;
    engine::SceneObject& camera = rt.CreateObject("Main Camera");
    camera.transform.SetPosition({1, 2, -10});
    engine::StateGraphBuilder b;
    b.Trigger(AnimCamera::kShake);
    b.State("Idle");
    auto& machine = camera.AddComponent<engine::StateMachine>(b.Build());
    auto& shake = camera.AddComponent<AnimCamera>();
    shake.powerMin = c.powerMin;
    shake.powerMax = c.powerMax;
    // The resting position is recorded in this first step, so it has to come before the shake.
    rt.Step(1.0f / 60);
    EXPECT_EQ(shake.orgPos, glm::vec3(1, 2, -10));

    shake.SetShake(c.pieces);
    EXPECT_FLOAT_EQ(shake.power, c.power);
    EXPECT_TRUE(machine.IsTriggerSet(AnimCamera::kShake));
    shake.shakeValue = -2.5f;  // as the shake animation would write it
    rt.Step(1.0f / 60);
    glm::vec3 p = camera.transform.Position();
    EXPECT_FLOAT_EQ(p.x, 1);
    // For one piece this is 2 - 2.5 * 0.02 = 1.95.
    EXPECT_FLOAT_EQ(p.y, 2 - 2.5f * c.power);
    EXPECT_FLOAT_EQ(p.z, -10);
  }
}

}  // namespace
