/*
 * Checks how rectangles are computed from anchors, pivot, size and parent, and how a canvas
 * carries them into world and screen space. The first tests work in a parent's local units without
 * a canvas; the later ones add a camera and canvas and compare the same box as canvas, world and
 * screen rectangles. Positions and sizes are read back after a parent, the camera or the screen
 * has changed, so they must follow without the tests asking for a new layout. The one exception is
 * the accessor that reads the existing layout and needs a refresh first.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

using engine::Rect;
using engine::RectTransform;

// The tolerance applies to each of the four values separately; passing 0 demands exact equality.
void ExpectRect(Rect actual, Rect expected, float eps = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.width, expected.width, eps);
  EXPECT_NEAR(actual.height, expected.height, eps);
}

// The anchors are fractions of the parent, sizeDelta is added to the span between them, and
// anchored is the pivot's offset from its place within that span. With anchors 0 to 1 and a delta
// of -20, a parent 400 wide gives 380 and one 800 wide gives 780.
struct AnchorCase {
  const char* name;
  glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
  Rect inParent;     // the child's rectangle in its parent's local units, parent 400 x 200 centred
  Rect inBigParent;  // the same once the parent is 800 x 400
};

class Anchoring : public ::testing::TestWithParam<AnchorCase> {};

TEST_P(Anchoring, RectangleInParentAndAfterTheParentGrows) {
  const auto& c = GetParam();
  engine::Runtime rt;
  auto& parent = RectTransform::Of(rt.CreateObject("Parent"));
  parent.SetSizeDelta({400, 200});
  auto& child = RectTransform::CreateChild(parent.Object(), "Child");
  child.SetAnchors(c.anchorMin, c.anchorMax);
  child.SetPivot(c.pivot);
  child.SetSizeDelta(c.sizeDelta);
  child.SetAnchoredPosition(c.anchored);
  // LocalRect is relative to the child's own pivot, so the local position is added to get the
  // rectangle in the parent's units. Those start at the parent's centre, which is why a 400 x 200
  // parent begins at -200, -100.
  auto inParent = [&] {
    Rect r = child.LocalRect();
    glm::vec3 p = child.Object().transform.LocalPosition();
    return Rect{p.x + r.x, p.y + r.y, r.width, r.height};
  };
  ExpectRect(inParent(), c.inParent);
  parent.SetSizeDelta({800, 400});
  ExpectRect(inParent(), c.inBigParent);
  // The parent's growth changes the local position but must leave the anchored position as it was
  // set.
  EXPECT_NEAR(child.AnchoredPosition().x, c.anchored.x, 1e-3f);
  EXPECT_NEAR(child.AnchoredPosition().y, c.anchored.y, 1e-3f);
}

// For TopRight the anchor is at 200, 100; the offset of -10 puts the pivot, the box's own top
// right corner, at 190, 90, so a 50 x 50 box starts at 140, 40. LeftHalfRaised spans half the
// width and the full height, 200 x 200, and the offset lifts its lower edge from -100 to -70.
INSTANTIATE_TEST_SUITE_P(
    Cases, Anchoring,
    ::testing::Values(
        AnchorCase{"Centre",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {100, 50},
                   {10, 20},
                   {-40, -5, 100, 50},
                   {-40, -5, 100, 50}},
        AnchorCase{"BottomLeft",
                   {0, 0},
                   {0, 0},
                   {0, 0},
                   {100, 50},
                   {5, 5},
                   {-195, -95, 100, 50},
                   {-395, -195, 100, 50}},
        AnchorCase{
            "TopRight", {1, 1}, {1, 1}, {1, 1}, {50, 50}, {-10, -10}, {140, 40, 50, 50}, {340, 140, 50, 50}},
        AnchorCase{"StretchWithMargin",
                   {0, 0},
                   {1, 1},
                   {0.5f, 0.5f},
                   {-20, -10},
                   {0, 0},
                   {-190, -95, 380, 190},
                   {-390, -195, 780, 390}},
        AnchorCase{"StretchPivotCorner",
                   {0, 0},
                   {1, 1},
                   {0, 0},
                   {0, 0},
                   {0, 0},
                   {-200, -100, 400, 200},
                   {-400, -200, 800, 400}},
        AnchorCase{
            "TopBar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 40}, {0, 0}, {-200, 60, 400, 40}, {-400, 160, 800, 40}},
        AnchorCase{"LeftHalfRaised",
                   {0, 0},
                   {0.5f, 1},
                   {0.5f, 0.5f},
                   {0, 0},
                   {0, 30},
                   {-200, -70, 200, 200},
                   {-400, -170, 400, 400}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RectTransform, NestedStretchFollowsTheWholeChainAndTheTransformStaysTheTruth) {
  engine::Runtime rt;
  auto& root = RectTransform::Of(rt.CreateObject("Root"));
  root.SetSizeDelta({1000, 1000});
  auto& panel = RectTransform::CreateChild(root.Object(), "Panel");
  panel.SetAnchors({0, 0}, {1, 1});
  panel.SetSizeDelta({-100, -100});
  auto& corner = RectTransform::CreateChild(panel.Object(), "Corner");
  corner.SetAnchors({1, 1}, {1, 1});
  corner.SetAnchoredPosition({-10, -10});
  // The panel is 1000 - 100 = 900 wide and centred, so its corner is at 450, and the offset of -10
  // gives 440.
  EXPECT_EQ(glm::vec2(corner.Object().transform.LocalPosition()), glm::vec2(440, 440));
  root.SetSizeDelta({2000, 1000});
  // Only the width grew: the panel is now 1900 wide, so x becomes 950 - 10 while y stays. The
  // change passes through the panel without either child being touched.
  EXPECT_EQ(glm::vec2(corner.Object().transform.LocalPosition()), glm::vec2(940, 440));
  // Moving the transform directly moves the rectangle; the anchored position follows.
  corner.Object().transform.SetLocalPosition({0, 0, 5});
  // The anchor is still at 950, 450 in the panel, so a local position of 0, 0 reads as an offset
  // of -950, -450.
  EXPECT_EQ(corner.AnchoredPosition(), glm::vec2(-950, -450));
  panel.SetPivot({0, 0});  // keeps the panel's anchored position: the panel moves, the corner with it
  // The panel's local units now start at its lower left corner, which puts the anchor at 1900,
  // 900; minus 950 and 450 that leaves 950, 450. The z set by hand is kept.
  EXPECT_EQ(corner.Object().transform.LocalPosition(), glm::vec3(950, 450, 5));
}

class CanvasTest : public ::testing::Test {
 protected:
  // The box is a tenth of the 1080 x 1920 reference in each direction and sits in the lower left
  // corner with its pivot there, so its canvas rectangle starts at 0, 0 and an error in scale or
  // origin shows at once.
  void SetUp() override {
    auto& camObj = rt.CreateObject("Main Camera");
    camObj.transform.SetPosition({0, 0, -10});
    camera = &camObj.AddComponent<engine::Camera>();
    camera->isMain = true;
    canvas = &rt.CreateObject("Canvas").AddComponent<engine::Canvas>();
    box = &RectTransform::CreateChild(canvas->Object(), "Box");
    box->SetAnchors({0, 0}, {0, 0});
    box->SetPivot({0, 0});
    box->SetSizeDelta({108, 192});
    box->SetAnchoredPosition({0, 0});
  }
  engine::Runtime rt;
  engine::Camera* camera = nullptr;
  engine::Canvas* canvas = nullptr;
  RectTransform* box = nullptr;
};

// At the reference size 1920 units span the 19.2 world units of the camera's view, so 100 units
// make one world unit and the box is 1.08 x 1.92, starting at -5.4, -9.6. Moving the camera by 3,
// 2 shifts just the world rectangle; halving the screen halves just the screen rectangle.
TEST_F(CanvasTest, MapsReferenceUnitsOntoTheMainCameraView) {
  struct Case {
    const char* name;
    int w, h;
    glm::vec3 cameraPos;
    Rect canvasRect, worldRect, screenRect;
  } cases[] = {
      {"reference",
       1080,
       1920,
       {0, 0, -10},
       {0, 0, 108, 192},
       {-5.4f, -9.6f, 1.08f, 1.92f},
       {0, 0, 108, 192}},
      {"half-size screen",
       540,
       960,
       {0, 0, -10},
       {0, 0, 108, 192},
       {-5.4f, -9.6f, 1.08f, 1.92f},
       {0, 0, 54, 96}},
      {"moved camera",
       1080,
       1920,
       {3, 2, -10},
       {0, 0, 108, 192},
       {-2.4f, -7.6f, 1.08f, 1.92f},
       {0, 0, 108, 192}},
      // Taller screen, width matched: the canvas is 2340 units high and a unit is 19.2 / 2340 world units.
      {"tall screen",
       1080,
       2340,
       {0, 0, -10},
       {0, 0, 108, 192},
       {-5.4f * 1920 / 2340, -9.6f, 108 * 19.2f / 2340, 192 * 19.2f / 2340},
       {0, 0, 108, 192}},
  };
  // The cases share one canvas, so each also checks that the layout of the previous case is given
  // up.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    rt.screen.Resize(c.w, c.h);
    camera->Object().transform.SetPosition(c.cameraPos);
    ExpectRect(box->CanvasRect(), c.canvasRect);
    ExpectRect(box->WorldRect(), c.worldRect);
    ExpectRect(box->ScreenRect(), c.screenRect);
  }
}

TEST_F(CanvasTest, BoxesPlacedAtWorldPointsAndWorldPointsOfBoxes) {
  auto& popup = RectTransform::CreateChild(canvas->Object(), "Popup");
  popup.SetSizeDelta({100, 100});
  popup.SetWorldPosition(glm::vec2(1, 2));
  glm::vec3 world = popup.WorldPosition();
  EXPECT_NEAR(world.x, 1, 1e-4f);
  EXPECT_NEAR(world.y, 2, 1e-4f);
  EXPECT_NEAR(world.z, 0, 1e-4f);  // stays in the canvas plane, plane distance 10 in front of the camera
  // At 100 units to a world unit, the world point 1, 2 is 100, 200 units from the canvas centre,
  // where the popup is anchored by default.
  EXPECT_NEAR(popup.AnchoredPosition().x, 100, 1e-2f);
  EXPECT_NEAR(popup.AnchoredPosition().y, 200, 1e-2f);
  glm::vec3 screen = camera->WorldToScreenPoint(world);
  // The popup is 100 px wide on this screen, so 49 px from its centre is inside and 51 px is
  // outside.
  EXPECT_TRUE(popup.ContainsScreenPoint(glm::vec2(screen) + glm::vec2(49, -49)));
  EXPECT_FALSE(popup.ContainsScreenPoint(glm::vec2(screen) + glm::vec2(51, 0)));
  // The canvas follows the camera: a shaken camera carries the whole UI.
  camera->Object().transform.SetPosition({0.5f, 0, -10});
  EXPECT_NEAR(popup.WorldPosition().x, 1.5f, 1e-4f);
}

// Many rectangles asked in a row lay the canvas out once: as laid out, each is where WorldRect says; a
// canvas that changed since stops the asking.
TEST_F(CanvasTest, RectanglesAskedAsLaidOutNeedTheCanvasLaidOutFirst) {
  camera->Object().transform.SetPosition({1, 2, -10});
  canvas->Refresh();
  // The tolerance of 0 requires both ways of asking to give the very same numbers.
  ExpectRect(box->WorldRectAsLaidOut(), box->WorldRect(), 0);
  camera->Object().transform.SetPosition({0.5f, 0, -10});
  // The call is expected to stop the program in debug builds only; with NDEBUG defined the macro
  // just runs it and checks nothing about a stop.
  EXPECT_DEBUG_DEATH(box->WorldRectAsLaidOut(), "call Canvas::Refresh before WorldRectAsLaidOut");
  canvas->Refresh();
  // Half a world unit to the right of the usual -5.4, following the camera.
  ExpectRect(box->WorldRectAsLaidOut(), {-4.9f, -9.6f, 1.08f, 1.92f});
}

// A canvas keeps its layout while nothing it is made from changes: after any one change, a canvas laid out
// before it stands where one made after it stands.
TEST_F(CanvasTest, ALaidOutCanvasFollowsEveryChangeItIsMadeFrom) {
  auto& root = rt.CreateObject("UI");
  struct Case {
    const char* name;
    // Takes the canvas because some changes are made to the canvas itself; the others ignore it
    // and change the shared camera, screen or parent.
    std::function<void(engine::Canvas&)> change;
  } cases[] = {
      {"camera moved",
       [&](engine::Canvas&) {
         camera->Object().transform.SetPosition({1, -2, -10});
       }},
      {"camera turned",
       [&](engine::Canvas&) {
         camera->Object().transform.SetRotation(engine::EulerDegrees({0, 0, 10}));
       }},
      {"camera zoomed", [&](engine::Canvas&) { camera->orthographicSize = 7; }},
      {"camera viewport",
       [&](engine::Canvas&) {
         camera->viewportRect = {0.25f, 0, 0.5f, 1};
       }},
      {"screen resized", [&](engine::Canvas&) { rt.screen.Resize(1080, 2340); }},
      {"height matched", [&](engine::Canvas& c) { c.matchWidthOrHeight = 1; }},
      {"reference resolution",
       [&](engine::Canvas& c) {
         c.referenceResolution = {720, 1280};
       }},
      {"plane distance", [&](engine::Canvas& c) { c.planeDistance = 4; }},
      {"parent moved",
       [&](engine::Canvas&) {
         root.transform.SetLocalPosition({2, 3, 1});
       }},
      {"parent scaled",
       [&](engine::Canvas&) {
         root.transform.SetLocalScale({2, 2, 1});
       }},
      {"canvas moved by hand",
       [&](engine::Canvas& c) {
         // A canvas edited by hand after its layout must end up where one edited before its layout
         // does.
         c.Object().transform.SetLocalPosition({7, 7, 7});
       }},
      {"canvas resized by hand",
       [&](engine::Canvas& c) {
         RectTransform::Of(c.Object()).SetSizeDelta({10, 10});
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The changes act on a screen, camera and parent that the cases share, so these are put back
    // first; otherwise one case would carry over into the next.
    rt.screen.Resize(1080, 1920);
    camera->Object().transform.SetPosition({0, 0, -10});
    camera->Object().transform.SetRotation(glm::quat(1, 0, 0, 0));
    camera->orthographicSize = 9.6f;
    camera->viewportRect = {0, 0, 1, 1};
    root.transform.SetLocalPosition({0, 0, 0});
    root.transform.SetLocalScale({1, 1, 1});
    // The change made before its first layout, for the one made after it.
    auto make = [&](const char* name, const Case* changed) {
      auto& object = root.AddChild(name);
      // Built while inactive and switched on at the end, so that the change is already in place
      // when the canvas comes into use.
      object.SetActive(false);
      auto& canvas = object.AddComponent<engine::Canvas>();
      auto& inside = RectTransform::CreateChild(object, "Box");
      // Anchored off the centre line horizontally, so that a change in the canvas's width moves
      // the box and not just its scale.
      inside.SetAnchors({0.25f, 0.5f}, {0.25f, 0.5f});
      inside.SetSizeDelta({108, 192});
      if (changed) changed->change(canvas);
      object.SetActive(true);
      return std::pair(&canvas, &inside);
    };
    auto [before, beforeBox] = make("Before", nullptr);
    // The result is not needed; asking for it makes the canvas lay itself out, so that the change
    // below meets a layout that already exists.
    beforeBox->WorldRect();
    c.change(*before);
    // The change is applied a second time here, which does no harm because the changes set fixed
    // values and do not add to the old ones.
    auto [after, afterBox] = make("After", &c);
    ExpectRect(beforeBox->WorldRect(), afterBox->WorldRect(), 1e-5f);
    ExpectRect(beforeBox->ScreenRect(), afterBox->ScreenRect(), 1e-3f);
    EXPECT_NEAR(beforeBox->WorldPosition().z, afterBox->WorldPosition().z, 1e-5f);
    // Both canvases are removed before the next case resets the shared objects and builds its own
    // pair.
    rt.Destroy(&before->Object());
    rt.Destroy(&after->Object());
    rt.Step(0);
  }
}

TEST_F(CanvasTest, SetNativeSizeUsesSpritePixelsAndPinsTheAnchors) {
  auto& obj = RectTransform::CreateChild(canvas->Object(), "Picture").Object();
  auto& image = obj.AddComponent<engine::Image>();
  auto& rt2 = *obj.GetComponent<RectTransform>();
  // The anchors start apart, so the size would depend on the parent; SetNativeSize must first
  // bring the upper one down onto the lower one.
  rt2.SetAnchors({0.2f, 0.3f}, {0.8f, 0.9f});
  auto texture = std::make_shared<engine::Texture>();
  texture->width = 200;
  texture->height = 100;
  // The last argument is the sprite's pixels per unit. At 50 the 200 x 100 texture measures 4 x 2
  // units, which at 100 canvas units each gives the 400 x 200 expected below.
  image.sprite = engine::Sprite::Create(texture, {0.5f, 0.5f}, 50);
  image.SetNativeSize();
  EXPECT_EQ(rt2.AnchorMax(), glm::vec2(0.2f, 0.3f));
  EXPECT_EQ(rt2.Size(), glm::vec2(400, 200));
  image.preserveAspect = true;
  rt2.SetSizeDelta({400, 400});
  // The 2:1 picture in a 400 x 400 box fills the width and is 200 high, centred vertically from
  // -100 to 100 around the pivot.
  ExpectRect(image.DrawRect(), {-200, -100, 400, 200});
}

}  // namespace
