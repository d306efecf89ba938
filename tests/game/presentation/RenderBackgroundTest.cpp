/*
 * Follows a screen snapshot through its frames: the first switches on a second camera that draws
 * into a texture, the second turns that texture into a sprite and swaps the previous object for
 * the current one behind it. The fixture holds the cameras and both objects, and tests add the
 * snapshot object before stepping. Since the sequence is counted in frames, the number of Step
 * calls before each check matters. The last test starts from ControlFadeout, which makes the
 * snapshot object from a template.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/SpriteRenderer.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "game/presentation/ControlFadeout.h"
#include "game/presentation/RenderBackground.h"

namespace {

// A main camera at the origin (half height 9.6), a snapshot camera, and the two screens to switch.
class SnapshotFixture : public testing::Test {
 protected:
  void SetUp() override {
    engine::SceneObject& main = rt.CreateObject("Main Camera");
    main.transform.SetPosition({0, 0, -10});
    mainCamera = &main.AddComponent<engine::Camera>();
    mainCamera->isMain = true;
    cameraObj = &rt.CreateObject("Render Camera");
    cameraObj->AddComponent<engine::Camera>().CopyFrom(*mainCamera);
    // The snapshot camera and the current object start inactive, so finding either of them active
    // later proves that RenderBackground switched it on.
    cameraObj->SetActive(false);
    prev = &rt.CreateObject("prev");
    current = &rt.CreateObject("current");
    current->SetActive(false);
  }

  // Pass false to leave the fade targets unset, so that a test can supply its own pair before the
  // first step.
  RenderBackground& AddBackground(bool withTargets = true) {
    engine::SceneObject& o = rt.CreateObject("snapshot");
    o.AddComponent<engine::SpriteRenderer>().sortingOrder = 100;
    auto& background = o.AddComponent<RenderBackground>();
    background.cameraObj = cameraObj;
    if (withTargets) background.SetFadeTarget(prev, current);
    return background;
  }

  engine::Runtime rt;
  engine::Camera* mainCamera = nullptr;
  engine::SceneObject* cameraObj = nullptr;
  engine::SceneObject* prev = nullptr;
  engine::SceneObject* current = nullptr;
};

struct SizeCase {
  int screenWidth, screenHeight;
  int textureWidth, textureHeight;
};

class SnapshotSize : public SnapshotFixture, public testing::WithParamInterface<SizeCase> {};

// One step only: the camera must still be active and bound to the very texture the component
// holds, because the second frame switches it off again.
TEST_P(SnapshotSize, TextureIsTwicePowerOfTwoWideAndThatHigh) {
  const SizeCase& c = GetParam();
  rt.screen.Resize(c.screenWidth, c.screenHeight);
  auto& background = AddBackground();
  rt.Step(1.0f / 60);
  ASSERT_TRUE(background.renderTex);
  EXPECT_EQ(background.renderTex->Width(), c.textureWidth);
  EXPECT_EQ(background.renderTex->Height(), c.textureHeight);
  EXPECT_TRUE(cameraObj->ActiveSelf());
  EXPECT_EQ(engine::RenderTexture::Of(*cameraObj->GetComponent<engine::Camera>()), background.renderTex);
}

// The expected heights agree with the largest power of two not above the screen height, but at
// least 64: 1920 and 1080 both give 1024, 100 gives 64, and 30 is raised to 64. The width is twice
// that.
INSTANTIATE_TEST_SUITE_P(Screens, SnapshotSize,
                         testing::Values(SizeCase{1080, 1920, 2048, 1024}, SizeCase{608, 1080, 2048, 1024},
                                         SizeCase{56, 100, 128, 64}, SizeCase{20, 30, 128, 64}));

// The first frame must leave both objects as they were, since there is no picture yet to hide the
// switch. The swap and the camera's switching off belong to the second frame.
TEST_F(SnapshotFixture, SecondFrameTakesThePictureAndSwitchesBehindIt) {
  auto& background = AddBackground();
  rt.Step(1.0f / 60);
  EXPECT_TRUE(prev->ActiveSelf());
  EXPECT_FALSE(current->ActiveSelf());
  EXPECT_EQ(background.count, 1);
  rt.Step(1.0f / 60);
  EXPECT_FALSE(prev->ActiveSelf());
  EXPECT_FALSE(cameraObj->ActiveSelf());
  EXPECT_TRUE(current->ActiveSelf());
  auto* sprite = background.GetComponent<engine::SpriteRenderer>()->sprite.get();
  ASSERT_NE(sprite, nullptr);
  // A 1080 x 1920 screen gives a 2048 x 1024 picture, which at 100 pixels per unit is 10.24 units
  // high.
  EXPECT_EQ(sprite->texture->width, 2048);
  EXPECT_EQ(sprite->texture->height, 1024);
  EXPECT_EQ(sprite->pivot, glm::vec2(0.5f, 0.5f));
  // Twice the top edge's height (9.6) over the picture's 10.24 units.
  EXPECT_NEAR(background.GetTransform().LocalScale().x, 19.2f / 10.24f, 1e-4);
  EXPECT_NEAR(background.GetTransform().LocalScale().y, 19.2f / 10.24f, 1e-4);
  EXPECT_FLOAT_EQ(background.GetTransform().LocalScale().z, 1);
  // A third frame must not undo or repeat the switch, though the counter goes on to 3.
  rt.Step(1.0f / 60);
  EXPECT_TRUE(current->ActiveSelf());
  EXPECT_EQ(background.count, 3);
}

// With no previous object the current one is still switched on, but the snapshot camera stays
// active after the second frame, unlike in the normal sequence.
TEST_F(SnapshotFixture, WithoutAPreviousObjectNothingIsSwitchedOff) {
  auto& background = AddBackground(false);
  background.SetFadeTarget(nullptr, current);
  rt.Step(1.0f / 60);
  rt.Step(1.0f / 60);
  EXPECT_TRUE(cameraObj->ActiveSelf());
  EXPECT_TRUE(current->ActiveSelf());
}

// The red content hangs on the previous object, which the second frame switches off. Red in the
// finished picture therefore shows that the drawing was done while that object was still active.
TEST_F(SnapshotFixture, PictureHoldsWhatTheCameraSawTheFrameBefore) {
  rt.screen.Resize(56, 100);
  ASSERT_TRUE(rt.Service<engine::Renderer>().UseOffscreen());
  // Red screen content in front of both cameras.
  SDL_Surface* red = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(red, nullptr, SDL_MapRGBA(red->format, 255, 0, 0, 255));
  auto texture = std::make_shared<engine::Texture>();
  texture->width = texture->height = 4;
  // The shared pointer's deleter frees the SDL surface when the last owner of the pixels lets go,
  // so the test must not free it itself.
  texture->pixels =
      std::shared_ptr<void>(red, [](void* s) { SDL_FreeSurface(static_cast<SDL_Surface*>(s)); });
  auto& content = prev->AddComponent<engine::SpriteRenderer>();
  // At one pixel per unit the 4 x 4 texture covers 4 x 4 world units around the origin, enough to
  // fill the centre of the view.
  content.sprite = engine::Sprite::Create(texture, {0.5f, 0.5f}, 1);
  auto& background = AddBackground();
  rt.Step(1.0f / 60);
  rt.Step(1.0f / 60);
  auto picture = background.GetComponent<engine::SpriteRenderer>()->sprite->texture;
  const SDL_Surface* s = picture->Surface();
  // Rows are stepped by pitch, which is in bytes and may include padding, and columns by 4 bytes
  // per pixel. For the 128 x 64 picture this is row 32, column 64.
  const auto* centre = static_cast<const uint8_t*>(s->pixels) + (s->h / 2) * s->pitch + (s->w / 2) * 4;
  EXPECT_EQ(centre[0], 255);
  EXPECT_EQ(centre[1], 0);
  EXPECT_EQ(centre[2], 0);
}

TEST_F(SnapshotFixture, FadeoutCopiesTheTemplateOnlyWithACurrentObject) {
  engine::SceneObject& holder = rt.CreateObject("ControlFadeout");
  auto& control = holder.AddComponent<ControlFadeout>();
  control.renderCameraObj = cameraObj;
  control.renderBackground = engine::MakeTemplate("Snapshot", [](engine::SceneObject& root) {
    root.AddComponent<engine::SpriteRenderer>();
    root.AddComponent<RenderBackground>();
  });
  // Without a current object there is nothing to fade to, so no copy of the template may appear.
  // This call comes first, while a lookup by name can still prove that.
  control.Fadeout(prev, nullptr);
  EXPECT_EQ(rt.Find("Snapshot"), nullptr);
  control.Fadeout(prev, current);
  engine::SceneObject* copy = rt.Find("Snapshot");
  ASSERT_NE(copy, nullptr);
  auto* background = copy->GetComponent<RenderBackground>();
  EXPECT_EQ(background->cameraObj.Get(), cameraObj);
  EXPECT_EQ(background->prevObj.Get(), prev);
  EXPECT_EQ(background->currentObj.Get(), current);
  EXPECT_EQ(copy->transform.Position(), glm::vec3(0));
}

}  // namespace
