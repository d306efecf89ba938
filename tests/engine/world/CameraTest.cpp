/*
 * Checks how an orthographic camera maps between screen pixels and world units, which camera
 * counts as main, what a copied camera takes over, and what a camera sees. The tests build a fresh
 * runtime and mostly get their camera from one helper, which marks it as main. Unless a case
 * resizes the screen, the numbers rest on a 9:16 screen showing 10.8 x 19.2 units, so the view
 * reaches 5.4 to either side of the camera and 9.6 up and down.
 */
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/SpriteRenderer.h"
#include "engine/core/Runtime.h"

namespace {

using engine::Camera;

// In world units. With 1920 pixels over 19.2 units a pixel is 0.01, so this is a tenth of a pixel.
constexpr float kEps = 1e-3f;

void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = kEps) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// The camera belongs to an object of the runtime, so the reference is good only as long as that
// runtime lives.
Camera& MakeCamera(engine::Runtime& rt, glm::vec3 position = glm::vec3(0)) {
  auto& obj = rt.CreateObject("Main Camera");
  obj.transform.SetPosition(position);
  auto& cam = obj.AddComponent<Camera>();
  cam.isMain = true;
  return cam;
}

// The z of a screen point is its distance in front of the camera: a camera at z = -10 and a screen
// z of 10 give world z = 0. The viewport is in fractions of the screen. For SmallScreen, x = 135
// of 540 is a quarter of the width: -5.4 + 10.8 / 4 = -2.7.
struct ConversionCase {
  const char* name;
  int screenW, screenH;
  glm::vec3 cameraPos;
  engine::Rect viewport;
  glm::vec3 screen;  // a screen point
  glm::vec3 world;   // the world point it shows
};

class CameraConversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(CameraConversion, ScreenAndWorldPointsRoundTrip) {
  const auto& c = GetParam();
  engine::Runtime rt;
  rt.screen.Resize(c.screenW, c.screenH);
  Camera& cam = MakeCamera(rt, c.cameraPos);
  cam.viewportRect = c.viewport;
  ExpectNear(cam.ScreenToWorldPoint(c.screen), c.world);
  // This tolerance is in pixels, hence wider than the one for world units.
  ExpectNear(cam.WorldToScreenPoint(c.world), c.screen, 0.05f);
  // The points need not lie in the viewport: with the right half as viewport, x = 0 is outside it
  // and must still come back unchanged.
  for (glm::vec3 p :
       {glm::vec3(0, 0, 0), glm::vec3(123, 456, 2), glm::vec3(float(c.screenW), float(c.screenH), 0)})
    ExpectNear(cam.WorldToScreenPoint(cam.ScreenToWorldPoint(p)), p, 0.05f);
}

// Ortho size 9.6: the reference screen shows 10.8 x 19.2 world units.
INSTANTIATE_TEST_SUITE_P(
    Cases, CameraConversion,
    ::testing::Values(
        ConversionCase{"ReferenceCentre", 1080, 1920, {0, 0, -10}, {0, 0, 1, 1}, {540, 960, 10}, {0, 0, 0}},
        ConversionCase{
            "ReferenceBottomLeft", 1080, 1920, {0, 0, -10}, {0, 0, 1, 1}, {0, 0, 10}, {-5.4f, -9.6f, 0}},
        ConversionCase{
            "ReferenceTopRight", 1080, 1920, {0, 0, 0}, {0, 0, 1, 1}, {1080, 1920, 0}, {5.4f, 9.6f, 0}},
        ConversionCase{"MovedCamera", 1080, 1920, {3, -2, -10}, {0, 0, 1, 1}, {0, 0, 10}, {-2.4f, -11.6f, 0}},
        // A taller phone: same height in world units, narrower aspect.
        ConversionCase{"TallScreen",
                       1080,
                       2340,
                       {0, 0, -10},
                       {0, 0, 1, 1},
                       {1080, 2340, 10},
                       {9.6f * 1080 / 2340, 9.6f, 0}},
        ConversionCase{"SmallScreen", 540, 960, {0, 0, -10}, {0, 0, 1, 1}, {135, 240, 10}, {-2.7f, -4.8f, 0}},
        // Right half of the screen: its own aspect 540 / 1920.
        ConversionCase{
            "RightHalfViewport", 1080, 1920, {0, 0, 0}, {0.5f, 0, 0.5f, 1}, {810, 960, 0}, {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Camera, ViewRectangleGivesTheScreenLimits) {
  engine::Runtime rt;
  Camera& cam = MakeCamera(rt, {1, 2, -10});
  engine::Rect view = cam.ViewRect();
  EXPECT_NEAR(view.x, 1 - 5.4f, kEps);
  EXPECT_NEAR(view.y, 2 - 9.6f, kEps);
  EXPECT_NEAR(view.width, 10.8f, kEps);
  EXPECT_NEAR(view.height, 19.2f, kEps);
  // The top edge: 2 + 9.6 = 11.6.
  EXPECT_NEAR(cam.ViewMax().y, 11.6f, kEps);
}

TEST(Camera, MainIsTheFirstEnabledMainCameraOfItsRuntime) {
  engine::Runtime rt;
  EXPECT_EQ(Camera::Main(rt), nullptr);
  auto& other = rt.CreateObject("Other").AddComponent<Camera>();
  // A camera is not main until it is marked so.
  EXPECT_EQ(Camera::Main(rt), nullptr);
  Camera& main = MakeCamera(rt);
  EXPECT_EQ(Camera::Main(rt), &main);
  main.SetEnabled(false);
  // With the main camera disabled, an enabled one without the mark does not step in for it.
  EXPECT_EQ(Camera::Main(rt), nullptr);
  other.isMain = true;
  EXPECT_EQ(Camera::Main(rt), &other);
  {
    // A second runtime in its own scope: neither finds the other's cameras, and the first keeps
    // its main camera after the second is gone.
    engine::Runtime beside;
    EXPECT_EQ(Camera::Main(beside), nullptr);
    Camera& its = MakeCamera(beside);
    EXPECT_EQ(Camera::Main(beside), &its);
    EXPECT_EQ(Camera::AllCameras(beside), std::vector<Camera*>{&its});
    EXPECT_EQ(Camera::Main(rt), &other);
  }
  EXPECT_EQ(Camera::Main(rt), &other);
}

TEST(Camera, CopyFromTakesSettingsAndPoseButNotTheMainFlag) {
  engine::Runtime rt;
  Camera& main = MakeCamera(rt, {1, 2, -10});
  main.orthographicSize = 5;
  main.viewportRect = {0, 0, 0.5f, 1};
  main.cullingMask = 0x3;
  // A turned pose, so that the comparison at the end would notice a rotation that was not copied.
  main.Object().transform.SetEulerAngles({0, 0, 30});
  auto& copy = rt.CreateObject("Render").AddComponent<Camera>();
  copy.CopyFrom(main);
  EXPECT_FALSE(copy.isMain);
  EXPECT_EQ(copy.orthographicSize, 5);
  EXPECT_EQ(copy.viewportRect, main.viewportRect);
  EXPECT_EQ(copy.cullingMask, 0x3u);
  // One point is enough to compare size, viewport and pose together, since the conversion depends
  // on all of them.
  glm::vec3 probe(100, 700, 0);
  ExpectNear(copy.ScreenToWorldPoint(probe), main.ScreenToWorldPoint(probe));
}

TEST(Camera, CullsByLayerMaskSortingLayersAndView) {
  engine::Runtime rt;
  Camera& cam = MakeCamera(rt, {0, 0, -10});
  auto& obj = rt.CreateObject("Sprite");
  obj.layer = engine::Layers::NameToLayer("Lane");
  engine::Bounds inside{{0, 0, 0}, {1, 1, 0}};
  engine::Bounds outside{{20, 0, 0}, {1, 1, 0}};
  engine::Bounds straddling{{5.8f, 0, 0}, {1, 1, 0}};  // reaches over the right edge at 5.4
  EXPECT_TRUE(cam.Sees(obj, "Default", inside));
  EXPECT_FALSE(cam.Sees(obj, "Default", outside));
  EXPECT_TRUE(cam.Sees(obj, "Default", straddling));
  // All layers but the object's own.
  cam.cullingMask = ~(1u << obj.layer);
  EXPECT_FALSE(cam.Sees(obj, "Default", inside));
  // All layers again, so that the next refusal can come only from the sorting layers.
  cam.cullingMask = ~0u;
  cam.sortingLayers = {"UI"};
  EXPECT_FALSE(cam.Sees(obj, "Default", inside));
  EXPECT_TRUE(cam.Sees(obj, "UI", inside));
}

TEST(SpriteRenderer, VisibleOnlyInsideAnEnabledCameraView) {
  engine::Runtime rt;
  Camera& cam = MakeCamera(rt, {0, 0, -10});
  auto& obj = rt.CreateObject("Sprite");
  auto& renderer = obj.AddComponent<engine::SpriteRenderer>();
  EXPECT_FALSE(renderer.IsVisible());  // no sprite
  auto texture = std::make_shared<engine::Texture>();
  // Only the size is set; the visibility test gets by without pixels.
  texture->width = 100;
  texture->height = 100;
  renderer.sprite = engine::Sprite::Create(texture);
  EXPECT_TRUE(renderer.IsVisible());
  // Beyond the right edge of the view at 5.4.
  obj.transform.SetPosition({7, 0, 0});
  EXPECT_FALSE(renderer.IsVisible());
  // Back in view, so that the disabled camera is the one reason left for not being visible.
  obj.transform.SetPosition({0, 0, 0});
  cam.SetEnabled(false);
  EXPECT_FALSE(renderer.IsVisible());
}

}  // namespace
