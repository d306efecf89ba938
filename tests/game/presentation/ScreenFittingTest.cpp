/*
 * Fits interface and sprites to the screen: panels to the safe area, sprites within the side
 * edges, a picture to the visible height, and the aspect ratio into a material. Most tests place
 * objects under one fixture camera, step a frame and read back anchors, positions or scale. The
 * safe-area tests also change the screen between frames, because the component remembers the last
 * area it applied. FullScreenSprite is the exception to stepping: its method is called directly
 * and takes effect at once.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "engine/Camera.h"
#include "engine/SpriteRenderer.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/presentation/FullScreenSprite.h"
#include "game/presentation/ScreenAspect.h"
#include "game/presentation/ScreenClipping.h"
#include "game/presentation/SetCanvasBounds.h"

namespace {

// The reference screen seen by a main camera at the origin: 10.8 x 19.2 world units, 100 pixels each.
class ScreenFixture : public testing::Test {
 protected:
  void SetUp() override {
    engine::SceneObject& cam = rt.CreateObject("Main Camera");
    cam.transform.SetPosition({0, 0, -10});
    cam.AddComponent<engine::Camera>().isMain = true;
  }
  // The panel needs a canvas as its parent, and its anchors are fractions of that parent. Tests
  // choose starting anchors that show which of them were overwritten.
  engine::RectTransform& AddPanel(glm::vec2 anchorMin, glm::vec2 anchorMax) {
    engine::SceneObject& canvas = rt.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::RectTransform& panel = engine::RectTransform::CreateChild(canvas, "Panel");
    panel.SetAnchors(anchorMin, anchorMax);
    return panel;
  }
  engine::Runtime rt;
};

struct SafeAreaCase {
  const char* name;
  engine::Rect area;
  bool ignoreBottom;
  glm::vec2 anchorMin, anchorMax;
  // Lets GoogleTest print the case's name in a failure message.
  friend std::ostream& operator<<(std::ostream& os, const SafeAreaCase& c) { return os << c.name; }
};

class SafeAreaAnchors : public ScreenFixture, public testing::WithParamInterface<SafeAreaCase> {};

TEST_P(SafeAreaAnchors, AnchorsFollowTheSafeArea) {
  const SafeAreaCase& c = GetParam();
  rt.screen.safeArea = c.area;
  // None of these anchors equals 0, 1 or an inset fraction used in the cases, so a value left
  // untouched is easy to tell from one that was computed.
  engine::RectTransform& panel = AddPanel({0.1f, 0.2f}, {0.9f, 0.7f});
  auto& bounds = panel.Object().AddComponent<SetCanvasBounds>();
  bounds.ignoreBottom = c.ignoreBottom;
  rt.Step(1.0f / 60);
  EXPECT_NEAR(panel.AnchorMin().x, c.anchorMin.x, 1e-5);
  EXPECT_NEAR(panel.AnchorMin().y, c.anchorMin.y, 1e-5);
  EXPECT_NEAR(panel.AnchorMax().x, c.anchorMax.x, 1e-5);
  EXPECT_NEAR(panel.AnchorMax().y, c.anchorMax.y, 1e-5);
  EXPECT_EQ(bounds.lastSafeArea, c.area);
}

// Areas are x, y, width, height in pixels. For the notch, 96 / 1920 = 0.05 and (96 + 1728) / 1920
// = 0.95; for side insets, 54 / 1080 = 0.05 and (54 + 972) / 1080 = 0.95. Ignoring the bottom
// keeps both vertical anchors, 0.2 and 0.7, even where the area also ends below the top of the
// screen.
INSTANTIATE_TEST_SUITE_P(
    Areas, SafeAreaAnchors,
    testing::Values(SafeAreaCase{"WholeScreen", {0, 0, 1080, 1920}, false, {0, 0}, {1, 1}},
                    SafeAreaCase{"Notch", {0, 96, 1080, 1728}, false, {0, 0.05f}, {1, 0.95f}},
                    SafeAreaCase{"NotchIgnoringBottom", {0, 0, 1080, 1824}, true, {0, 0.2f}, {1, 0.7f}},
                    SafeAreaCase{
                        "SideInsetsIgnoringBottom", {54, 96, 972, 1728}, true, {0.05f, 0.2f}, {0.95f, 0.7f}},
                    SafeAreaCase{"SideInsets", {54, 0, 972, 1920}, false, {0.05f, 0}, {0.95f, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenFixture, SafeAreaIsAppliedAgainOnlyWhenItChanges) {
  engine::RectTransform& panel = AddPanel({0, 0}, {1, 1});
  panel.Object().AddComponent<SetCanvasBounds>();
  rt.Step(1.0f / 60);
  panel.SetAnchors({0.3f, 0.3f}, {0.6f, 0.6f});  // moved by hand: an unchanged safe area leaves it
  rt.Step(1.0f / 60);
  EXPECT_EQ(panel.AnchorMin(), glm::vec2(0.3f, 0.3f));
  // The device turns: a new screen and safe area are applied in the next frame.
  rt.screen.Resize(1920, 1080);
  // On the turned screen the insets lie left and right: 96 / 1920 = 0.05 and (96 + 1728) / 1920 =
  // 0.95.
  rt.screen.safeArea = {96, 0, 1728, 1080};
  rt.Step(1.0f / 60);
  EXPECT_NEAR(panel.AnchorMin().x, 0.05f, 1e-5);
  EXPECT_NEAR(panel.AnchorMax().x, 0.95f, 1e-5);
  EXPECT_NEAR(panel.AnchorMin().y, 0, 1e-5);
  EXPECT_NEAR(panel.AnchorMax().y, 1, 1e-5);
}

TEST_F(ScreenFixture, ASafeAreaSeenBeforeTheScreenHasASizeIsAppliedOnceItHasOne) {
  // A zero-sized screen cannot turn pixels into fractions. The area is set now and not touched
  // again, so the later frame can only apply it if the first one did not record it as done.
  rt.screen.Resize(0, 0);
  rt.screen.safeArea = {54, 96, 972, 1728};
  engine::RectTransform& panel = AddPanel({0, 0}, {1, 1});
  auto& bounds = panel.Object().AddComponent<SetCanvasBounds>();
  rt.Step(1.0f / 60);
  EXPECT_EQ(panel.AnchorMin(), glm::vec2(0, 0)) << "nothing to divide by yet";
  EXPECT_FALSE(bounds.lastSafeArea == rt.screen.safeArea) << "not recorded as applied";
  rt.screen.Resize(1080, 1920);
  rt.Step(1.0f / 60);
  EXPECT_NEAR(panel.AnchorMin().x, 0.05f, 1e-5);
  EXPECT_NEAR(panel.AnchorMin().y, 0.05f, 1e-5);
  EXPECT_NEAR(panel.AnchorMax().x, 0.95f, 1e-5);
  EXPECT_NEAR(panel.AnchorMax().y, 0.95f, 1e-5);
}

struct ClipCase {
  const char* name;
  float x;          // world position; the sprite is 2 units wide, the screen's edges at -5.4 and 5.4
  float expectedX;  // after the push
  friend std::ostream& operator<<(std::ostream& os, const ClipCase& c) { return os << c.name; }
};

class Clipping : public ScreenFixture, public testing::WithParamInterface<ClipCase> {};

// The sprite is 200 pixels wide, or 2 units at 100 pixels per unit, which puts the limit for its
// position at 5.4 - 2 = 3.4 on either side. If the object's scale counted, the width would be 8
// units and the limit would fall elsewhere.
TEST_P(Clipping, KeepsOneSpriteWidthOnScreenOnEitherSide) {
  const ClipCase& c = GetParam();
  engine::SceneObject& o = rt.CreateObject("sprite");
  o.transform.SetPosition({c.x, 3, 0});
  o.transform.SetLocalScale({4, 4, 1});  // the width taken is the sprite's own, whatever the scale
  auto texture = std::make_shared<engine::Texture>();
  texture->width = 200;
  texture->height = 100;
  o.AddComponent<engine::SpriteRenderer>().sprite = engine::Sprite::Create(texture);
  o.AddComponent<ScreenClipping>();
  rt.Step(1.0f / 60);
  EXPECT_NEAR(o.transform.Position().x, c.expectedX, 1e-4);
  EXPECT_FLOAT_EQ(o.transform.Position().y, 3);
}

// A position of 3.4 sits exactly on the limit and must not move. One wholly off screen, at -8, is
// brought to the same -3.4 as one that only crosses the edge.
INSTANTIATE_TEST_SUITE_P(Positions, Clipping,
                         testing::Values(ClipCase{"WhollyOnScreenStays", 1, 1},
                                         ClipCase{"AtTheRoomLimitStays", 3.4f, 3.4f},
                                         ClipCase{"PastTheLeftEdgeMovesRight", -4.5f, -3.4f},
                                         ClipCase{"PastTheRightEdgeMovesLeft", 5, 3.4f},
                                         ClipCase{"OffScreenLeft", -8, -3.4f}),
                         [](const auto& info) { return std::string(info.param.name); });

// At -6 a sprite would be pushed inwards, so the unchanged position shows that the missing
// renderer stops the push. The component still takes its own object as rendererObject.
TEST_F(ScreenFixture, ClippingWithoutASpriteRendererDoesNothing) {
  engine::SceneObject& o = rt.CreateObject("empty");
  o.transform.SetPosition({-6, 0, 0});
  auto& clipping = o.AddComponent<ScreenClipping>();
  rt.Step(1.0f / 60);
  EXPECT_FLOAT_EQ(o.transform.Position().x, -6);
  EXPECT_EQ(clipping.rendererObject.Get(), &o);
}

// Passing no texture while the renderer has no sprite must leave both sprite and scale alone. That
// call comes first, before a sprite exists.
TEST_F(ScreenFixture, FullScreenSpriteSpansTheVisibleHeight) {
  engine::SceneObject& o = rt.CreateObject("picture");
  auto& sr = o.AddComponent<engine::SpriteRenderer>();
  auto& full = o.AddComponent<FullScreenSprite>();
  full.SetSpriteFromTexture(nullptr);
  EXPECT_EQ(sr.sprite, nullptr);
  EXPECT_EQ(o.transform.LocalScale(), glm::vec3(1));

  auto texture = std::make_shared<engine::Texture>();
  texture->width = 512;
  texture->height = 256;
  full.SetSpriteFromTexture(texture);
  ASSERT_NE(sr.sprite, nullptr);
  EXPECT_EQ(sr.sprite->pivot, glm::vec2(0.5f, 0.5f));
  // 256 pixels are 2.56 units, so the scale is 19.2 / 2.56 = 7.5. The same factor is used for the
  // width, which keeps the proportions and makes the picture 38.4 units wide, beyond the screen's
  // 10.8.
  EXPECT_NEAR(o.transform.LocalScale().x, 19.2f / 2.56f, 1e-4);
  EXPECT_NEAR(o.transform.LocalScale().y, 19.2f / 2.56f, 1e-4);
  // Again without a texture: the sprite's own texture is used.
  o.transform.SetLocalScale(glm::vec3(1));
  full.SetSpriteFromTexture(nullptr);
  EXPECT_EQ(sr.sprite->texture, texture);
  // The scale was put back to 1, so 7.5 here means it was worked out again from the texture
  // already in the sprite.
  EXPECT_NEAR(o.transform.LocalScale().x, 19.2f / 2.56f, 1e-4);
}

TEST_F(ScreenFixture, ScreenAspectGoesToTheImageMaterial) {
  rt.screen.Resize(900, 1600);
  engine::SceneObject& canvas = rt.CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  engine::SceneObject& flash = canvas.AddChild("flash");
  auto& image = flash.AddComponent<engine::Image>();
  flash.AddComponent<ScreenAspect>();
  rt.Step(1.0f / 60);
  // The test gives the image no material, so the component has to provide one before it can write
  // the ratio, here 900 / 1600 = 0.5625, width over height.
  ASSERT_TRUE(image.material);
  EXPECT_FLOAT_EQ(image.material->GetFloat("_Aspect"), 900.0f / 1600.0f);
}

}  // namespace
