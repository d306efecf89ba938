// Sprites on the offscreen renderer: where they land, which one is in front, how transforms, colours,
// materials and camera culling show. World (x, y) lands on pixel (50 + 10x, 50 - 10y) from the top-left.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

#include "engine/ParticleSystem.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderTestSupport.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TurnedCopy.h"
#include "engine/world/LayerMask.h"
#include "engine/world/Material.h"
#include "engine/world/PictureDecoder.h"

namespace engine::render_test {
namespace {

using SpriteDraw = DrawnWorld;

TEST_F(SpriteDraw, SpriteCoversItsPlaceAndTheBackgroundShowsElsewhere) {
  AddSprite("red", kRed, kRed, {2, 3, 0});
  auto screen = Frame();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->width, kScreen);
  EXPECT_EQ(screen->height, kScreen);
  EXPECT_TRUE(Near(PixelAt(*screen, 70, 20), kRed)) << PixelAt(*screen, 70, 20);  // its centre, up and right
  EXPECT_TRUE(Near(PixelAt(*screen, 62, 12), kRed))
      << PixelAt(*screen, 62, 12);  // inside its top-left corner
  EXPECT_TRUE(Near(PixelAt(*screen, 70, 35), kBlue)) << PixelAt(*screen, 70, 35);  // below it
  EXPECT_TRUE(Near(PixelAt(*screen, 30, 80), kBlue)) << PixelAt(*screen, 30, 80);  // mirrored place: nothing
  EXPECT_EQ(renderer->LastFrame().sprites, 1);
}

struct OrderCase {
  const char* name;
  std::string redLayer, greenLayer;
  int redOrder, greenOrder;
  float redZ, greenZ;
  Rgba front;
  friend std::ostream& operator<<(std::ostream& os, const OrderCase& c) { return os << c.name; }
};

class SpriteOrder : public DrawnWorld, public testing::WithParamInterface<OrderCase> {};

TEST_P(SpriteOrder, TheLaterInDrawingOrderIsInFront) {
  const OrderCase& c = GetParam();
  auto& red = AddSprite("red", kRed, kRed, {0, 0, c.redZ}, c.redOrder);
  red.sortingLayerName = c.redLayer;
  auto& green = AddSprite("green", kGreen, kGreen, {0.5f, 0, c.greenZ}, c.greenOrder);
  green.sortingLayerName = c.greenLayer;
  auto screen = Frame();
  EXPECT_TRUE(Near(PixelAt(*screen, 52, 50), c.front)) << PixelAt(*screen, 52, 50);
  EXPECT_TRUE(Near(PixelAt(*screen, 42, 50), kRed));  // only red there
}

INSTANTIATE_TEST_SUITE_P(
    LayerOrderDepth, SpriteOrder,
    testing::Values(OrderCase{"HigherOrderOnTop", "Default", "Default", 2, 1, 0, 0, kRed},
                    OrderCase{"LowerOrderBelow", "Default", "Default", 0, 1, 0, 0, kGreen},
                    OrderCase{"UiLayerAboveAnyOrder", "UI", "Default", -100, 100, 0, 0, kRed},
                    OrderCase{"LowerZInFront", "Default", "Default", 0, 0, -1, 0, kRed},
                    OrderCase{"HigherZBehind", "Default", "Default", 0, 0, 1, 0, kGreen},
                    OrderCase{"OrderBeatsDepth", "Default", "Default", 1, 0, 5, -5, kRed},
                    OrderCase{"TreeOrderBreaksTies", "Default", "Default", 0, 0, 0, 0, kGreen}),
    [](const auto& info) { return std::string(info.param.name); });

struct TreeChange {
  const char* name;
  // Red and green overlap at pixel (52, 50) with the same order and depth: the later in the tree is in
  // front. The change comes after a frame has drawn green there.
  void (*change)(Runtime& rt, SpriteRenderer& red, SpriteRenderer& green);
  Rgba front;
  friend std::ostream& operator<<(std::ostream& os, const TreeChange& c) { return os << c.name; }
};

class SpriteTreeChange : public DrawnWorld, public testing::WithParamInterface<TreeChange> {};

TEST_P(SpriteTreeChange, TheNextFrameDrawsTheTreeAsItIsNow) {
  SpriteRenderer& red = AddSprite("red", kRed, kRed, {0, 0, 0});
  SpriteRenderer& green = AddSprite("green", kGreen, kGreen, {0.5f, 0, 0});
  auto before = Frame();
  ASSERT_TRUE(before);
  ASSERT_TRUE(Near(PixelAt(*before, 52, 50), kGreen)) << PixelAt(*before, 52, 50);
  GetParam().change(rt, red, green);
  auto after = Frame();
  ASSERT_TRUE(after);
  EXPECT_TRUE(Near(PixelAt(*after, 52, 50), GetParam().front)) << PixelAt(*after, 52, 50);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, SpriteTreeChange,
    testing::Values(
        TreeChange{"Reordered",
                   [](Runtime&, SpriteRenderer&, SpriteRenderer& g) { g.Object().SetAsFirstSibling(); },
                   kRed},
        TreeChange{"Deactivated",
                   [](Runtime&, SpriteRenderer&, SpriteRenderer& g) { g.Object().SetActive(false); }, kRed},
        TreeChange{"Disabled", [](Runtime&, SpriteRenderer&, SpriteRenderer& g) { g.SetEnabled(false); },
                   kRed},
        TreeChange{"Destroyed",
                   [](Runtime& rt, SpriteRenderer&, SpriteRenderer& g) { rt.Destroy(&g.Object()); }, kRed},
        TreeChange{"MovedBelowTheOther",
                   [](Runtime&, SpriteRenderer& r, SpriteRenderer& g) { r.Object().SetParent(&g.Object()); },
                   kRed},
        TreeChange{"AnotherAddedLater",
                   [](Runtime& rt, SpriteRenderer&, SpriteRenderer&) {
                     SceneObject& o = rt.CreateObject("white");
                     o.transform.SetPosition({0.5f, 0, 0});
                     o.AddComponent<SpriteRenderer>().sprite =
                         Sprite::Create(SolidTexture(20, 20, kWhite, kWhite), {0.5f, 0.5f}, 10);
                   },
                   kWhite},
        TreeChange{"ItsRendererAddedLater",
                   [](Runtime&, SpriteRenderer& r, SpriteRenderer&) {
                     SceneObject& o = r.Object().AddChild("white");
                     o.transform.SetLocalPosition({0.5f, 0, 0});
                     o.AddComponent<SpriteRenderer>().sprite =
                         Sprite::Create(SolidTexture(20, 20, kWhite, kWhite), {0.5f, 0.5f}, 10);
                     r.Object().SetAsLastSibling();
                   },
                   kWhite}),
    [](const auto& info) { return std::string(info.param.name); });

struct TurnCase {
  const char* name;
  glm::vec3 euler;
  bool flipX;
  Rgba upLeft;     // at world (-0.6, 0.5); the sprite is red on its left half, green on its right
  Rgba downRight;  // at world (0.5, -0.6)
  friend std::ostream& operator<<(std::ostream& os, const TurnCase& c) { return os << c.name; }
};

class SpriteTurn : public DrawnWorld, public testing::WithParamInterface<TurnCase> {};

TEST_P(SpriteTurn, TheWholeTransformApplies) {
  const TurnCase& c = GetParam();
  auto& sr = AddSprite("half", kRed, kGreen, {0, 0, 0});
  sr.GetTransform().SetLocalEulerAngles(c.euler);
  sr.flipX = c.flipX;
  auto screen = Frame();
  EXPECT_TRUE(Near(PixelAt(*screen, 44, 45), c.upLeft)) << PixelAt(*screen, 44, 45);
  EXPECT_TRUE(Near(PixelAt(*screen, 55, 56), c.downRight)) << PixelAt(*screen, 55, 56);
}

INSTANTIATE_TEST_SUITE_P(Turns, SpriteTurn,
                         testing::Values(TurnCase{"Upright", {0, 0, 0}, false, kRed, kGreen},
                                         TurnCase{"TurnedAboutYMirrors", {0, 180, 0}, false, kGreen, kRed},
                                         TurnCase{"FlipXMirrors", {0, 0, 0}, true, kGreen, kRed},
                                         TurnCase{"TurnAndFlipCancel", {0, 180, 0}, true, kRed, kGreen},
                                         TurnCase{"QuarterTurnAboutZ", {0, 0, 90}, false, kGreen, kRed}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpriteDraw, ScaleGrowsTheQuad) {
  auto& sr = AddSprite("red", kRed, kRed, {0, 0, 0});
  sr.GetTransform().SetLocalScale({3, 1, 1});
  auto screen = Frame();
  EXPECT_TRUE(Near(PixelAt(*screen, 24, 50), kRed));   // 2.6 units left: inside the 6-unit-wide quad
  EXPECT_TRUE(Near(PixelAt(*screen, 50, 36), kBlue));  // 1.4 units up: outside its 2-unit height
}

TEST_F(SpriteDraw, ColourTintsAndAlphaBlends) {
  auto& sr = AddSprite("white", kWhite, kWhite, {0, 0, 0});
  sr.color = {1, 0, 0, 0.5f};
  camera->backgroundColor = {0, 0, 0, 1};
  auto screen = Frame();
  EXPECT_TRUE(Near(PixelAt(*screen, 50, 50), {128, 0, 0, 255}, 3)) << PixelAt(*screen, 50, 50);
}

struct MaterialCase {
  const char* name;
  const char* parameter;
  float value;
  Rgba seen;  // white sprite over black
  friend std::ostream& operator<<(std::ostream& os, const MaterialCase& c) { return os << c.name; }
};

class SpriteMaterial : public DrawnWorld, public testing::WithParamInterface<MaterialCase> {};

TEST_P(SpriteMaterial, OpacityParametersApply) {
  const MaterialCase& c = GetParam();
  auto& sr = AddSprite("white", kWhite, kWhite, {0, 0, 0});
  sr.InstanceMaterial().SetFloat(c.parameter, c.value);
  camera->backgroundColor = {0, 0, 0, 1};
  auto screen = Frame();
  EXPECT_TRUE(Near(PixelAt(*screen, 50, 50), c.seen, 3)) << PixelAt(*screen, 50, 50);
}

INSTANTIATE_TEST_SUITE_P(Parameters, SpriteMaterial,
                         testing::Values(MaterialCase{"AlphaHides", "_Alpha", 0, {0, 0, 0, 255}},
                                         MaterialCase{"ParentAlphaOneKeeps", "_ParentAlpha", 1, kWhite},
                                         MaterialCase{
                                             "HalfDissolved", "_Dissolve", 0.5f, {128, 128, 128, 255}},
                                         MaterialCase{"OtherParametersIgnored", "_Aspect", 0.25f, kWhite}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpriteDraw, CameraCullsByLayerMaskAndSortingLayer) {
  auto& masked = AddSprite("masked", kRed, kRed, {-2, 0, 0});
  masked.Object().layer = Layers::NameToLayer("Hidden");
  auto& ui = AddSprite("ui", kGreen, kGreen, {2, 0, 0});
  ui.sortingLayerName = "UI";
  AddSprite("plain", kWhite, kWhite, {0, 3, 0});
  camera->cullingMask = ~LayerMask::GetMask({"Hidden"}).value;
  camera->sortingLayers = {"Default"};
  auto screen = Frame();
  EXPECT_TRUE(Near(PixelAt(*screen, 30, 50), kBlue));
  EXPECT_TRUE(Near(PixelAt(*screen, 70, 50), kBlue));
  EXPECT_TRUE(Near(PixelAt(*screen, 50, 20), kWhite));
  EXPECT_EQ(renderer->LastFrame().sprites, 1);
}

TEST_F(SpriteDraw, LaterCameraDrawsOverWithoutClearing) {
  AddSprite("red", kRed, kRed, {0, 0, 0});
  auto& green = AddSprite("green", kGreen, kGreen, {0, 0, 0}, -50);
  green.Object().layer = Layers::NameToLayer("Overlay");
  camera->cullingMask = ~LayerMask::GetMask({"Overlay"}).value;
  SceneObject& o = rt.CreateObject("Overlay Camera");
  auto& overlay = o.AddComponent<Camera>();
  overlay.CopyFrom(*camera);
  overlay.depth = 1;
  overlay.backgroundColor = {1, 1, 1, 1};
  overlay.cullingMask = LayerMask::GetMask({"Overlay"}).value;
  auto screen = Frame();
  EXPECT_TRUE(Near(PixelAt(*screen, 50, 50), kGreen));  // over red, despite its lower order
  EXPECT_TRUE(Near(PixelAt(*screen, 10, 10), kBlue));   // the first camera's background stays
  EXPECT_EQ(renderer->LastFrame().cameras, 2);
}

TEST_F(SpriteDraw, TurnedCameraTurnsTheView) {
  AddSprite("red", kRed, kRed, {3, 0, 0});
  camera->GetTransform().SetEulerAngles({0, 0, 90});
  auto screen = Frame();
  // A camera turned a quarter counter-clockwise sees what lies to the right at the bottom.
  EXPECT_TRUE(Near(PixelAt(*screen, 50, 80), kRed)) << PixelAt(*screen, 50, 80);
  EXPECT_TRUE(Near(PixelAt(*screen, 80, 50), kBlue));
}

TEST_F(SpriteDraw, ParticlesDrawAsSquares) {
  SceneObject& o = rt.CreateObject("sparks");
  o.transform.SetPosition({-3, -3, 0});
  auto& ps = o.AddComponent<ParticleSystem>();
  ps.burstCount = 5;
  ps.rateOverTime = 0;
  ps.startSpeedMin = ps.startSpeedMax = 0;
  ps.startSize = 1;
  ps.startColor = ps.endColor = {1, 1, 0, 1};
  auto screen = Frame();
  EXPECT_TRUE(Near(PixelAt(*screen, 20, 80), {255, 255, 0, 255})) << PixelAt(*screen, 20, 80);
  EXPECT_TRUE(Near(PixelAt(*screen, 20, 70), kBlue));
  EXPECT_EQ(renderer->LastFrame().particles, 5);
}

// An opaque picture over the whole view is drawn without filling the background under it first; once it
// leaves part of the view uncovered (shaken off an edge, say), the background shows there again, and only
// there is it filled.
TEST_F(SpriteDraw, BackgroundUnderAnOpaquePictureOverTheWholeViewShowsOnceUncovered) {
  SpriteRenderer& wall = AddSprite("wall", kRed, kRed, {0, 0, 0});
  wall.sprite = Sprite::Create(SolidTexture(kScreen, kScreen, kRed, kRed), {0.5f, 0.5f}, 10);
  wall.sprite->texture->opaque = true;
  auto screen = Frame();
  for (auto [x, y] : {std::pair{0, 0}, std::pair{99, 99}, std::pair{50, 50}})
    EXPECT_TRUE(Near(PixelAt(*screen, x, y), kRed, 0)) << x << "," << y << " " << PixelAt(*screen, x, y);
  EXPECT_EQ(renderer->LastFrame().backgroundPixels, 0);
  // Moved right by 3 units, then down by 0.4 and left by 0.2: 30 columns on the left, then 4 rows at the
  // top and 2 columns on the right show the background.
  struct Case {
    glm::vec3 at;
    long filled;
    std::vector<std::pair<int, int>> background, wall;
  };
  for (const Case& c : {Case{{3, 0, 0}, 30 * kScreen, {{10, 50}, {29, 0}, {29, 99}}, {{30, 50}, {99, 99}}},
                        Case{{-0.2f, -0.4f, 0},
                             4 * kScreen + 2 * (kScreen - 4),
                             {{50, 3}, {0, 0}, {99, 50}, {98, 99}},
                             {{50, 4}, {0, 99}, {97, 50}}}}) {
    wall.Object().transform.SetPosition(c.at);
    screen = Frame();
    EXPECT_EQ(renderer->LastFrame().backgroundPixels, c.filled);
    for (auto [x, y] : c.background)
      EXPECT_TRUE(Near(PixelAt(*screen, x, y), kBlue, 0)) << x << "," << y << " " << PixelAt(*screen, x, y);
    for (auto [x, y] : c.wall)
      EXPECT_TRUE(Near(PixelAt(*screen, x, y), kRed, 0)) << x << "," << y << " " << PixelAt(*screen, x, y);
  }
  wall.Object().transform.SetPosition({0, 0, 0});
  wall.color = {1, 1, 1, 0.5f};  // faded: blended over the background
  screen = Frame();
  EXPECT_TRUE(Near(PixelAt(*screen, 50, 50), {128, 0, 127, 255})) << PixelAt(*screen, 50, 50);
}

// Soft blended pictures shown at another size than their own (a glow, sparks) are copied by our own filler
// into the screen's pixels, as SDL's blitter draws them into a render texture: the same colours, and at
// most the last row or column of an edge apart. Sharp ones are left to SDL, which filters them.
TEST_F(SpriteDraw, ScaledSoftPicturesAndParticlesDrawAsSdlDrawsThem) {
  SpriteRenderer& pop = AddSprite("pop", kRed, kGreen, {0, 0, 0});
  pop.sprite->texture->soft = true;
  pop.Object().transform.SetLocalScale({-1.7f, 1.7f, 1});  // mirrored, 34 x 34 pixels
  pop.color = {1, 1, 1, 0.5f};
  SceneObject& o = rt.CreateObject("sparks");
  o.transform.SetPosition({-3, -3, 0});
  auto& sparks = o.AddComponent<ParticleSystem>();
  sparks.sprite = Sprite::Create(SolidTexture(8, 8, kWhite, kRed), {0.5f, 0.5f}, 10);
  sparks.sprite->texture->soft = true;
  sparks.burstCount = 1;
  sparks.rateOverTime = 0;
  sparks.startSpeedMin = sparks.startSpeedMax = 0;
  sparks.startSize = 1.5f;  // 15 pixels from 8 texels
  sparks.startColor = sparks.endColor = {1, 1, 1, 0.75f};
  auto ours = Frame();
  ASSERT_TRUE(ours);
  EXPECT_EQ(renderer->LastFrame().turnedCopies, 2);

  auto texture = RenderTexture::Create(kScreen, kScreen);
  RenderTexture::AttachTo(*camera, texture);
  rt.Step(1.0f / 60);
  auto sdl = renderer->ReadPixels(*texture);
  ASSERT_TRUE(sdl);
  EXPECT_EQ(renderer->LastFrame().turnedCopies, 0);

  for (auto [x, y, expected] :
       {std::tuple{42, 50, Rgba{0, 128, 127, 255}}, std::tuple{58, 50, Rgba{128, 0, 127, 255}},
        std::tuple{30, 50, kBlue}, std::tuple{16, 80, Rgba{191, 191, 255, 255}},
        std::tuple{24, 80, Rgba{191, 0, 64, 255}}}) {
    EXPECT_TRUE(Near(PixelAt(*ours, x, y), expected, 2)) << x << "," << y << " " << PixelAt(*ours, x, y);
    EXPECT_TRUE(Near(PixelAt(*sdl, x, y), expected, 2)) << x << "," << y << " " << PixelAt(*sdl, x, y);
  }
  int apart = 0;
  for (int y = 0; y < kScreen; ++y)
    for (int x = 0; x < kScreen; ++x) apart += !Near(PixelAt(*ours, x, y), PixelAt(*sdl, x, y), 2);
  EXPECT_LE(apart, 34 + 34 + 15 + 15) << "pixels apart";

  RenderTexture::AttachTo(*camera, nullptr);
  pop.sprite->texture->soft = false;
  Frame();
  EXPECT_EQ(renderer->LastFrame().turnedCopies, 1) << "the sharp picture goes to SDL";
}

// A soft picture shown small, which SDL would copy from one of the cache's smaller copies, is drawn by our
// own filler from its premultiplied copy as well, halved to about its size on screen.
TEST_F(SpriteDraw, ASoftPictureShownSmallIsDrawnByOurFiller) {
  // Of a file, as the game's pictures are: pictures made in code are read as they are.
  const std::string file = testing::TempDir() + "soft_glow.png";
  ASSERT_EQ(IMG_SavePNG(SolidTexture(512, 512, kRed, kGreen)->Surface(), file.c_str()), 0);
  auto picture = std::make_shared<Texture>();
  picture->name = picture->file = file;
  picture->width = picture->height = 512;
  picture->soft = true;
  SpriteRenderer& glow = AddSprite("glow", kRed, kGreen, {0, 0, 0});
  glow.sprite = Sprite::Create(picture, {0.5f, 0.5f}, 100);  // 51 pixels across
  glow.color = {1, 1, 1, 0.5f};
  std::shared_ptr<Texture> screen;
  for (int frame = 0; frame < 10 && renderer->LastFrame().turnedCopies == 0; ++frame) screen = Frame();
  EXPECT_EQ(renderer->LastFrame().turnedCopies, 1);
  ASSERT_TRUE(glow.sprite->texture->turned);
  EXPECT_EQ(glow.sprite->texture->turned->halvings, 3);
  EXPECT_TRUE(Near(PixelAt(*screen, 40, 50), {128, 0, 127, 255}, 2)) << PixelAt(*screen, 40, 50);
  EXPECT_TRUE(Near(PixelAt(*screen, 60, 50), {0, 128, 127, 255}, 2)) << PixelAt(*screen, 60, 50);

  // Grown, it wants a larger copy; shrunk again, the first one comes back without the picture being
  // decoded once more (a flash that pops out and fades decoded it at every change of size).
  const std::shared_ptr<const TurnedPicture> first = glow.sprite->texture->turned;
  glow.Object().transform.SetLocalScale({4, 4, 1});
  for (int frame = 0; frame < 10 && glow.sprite->texture->turned->halvings == 3; ++frame) Frame();
  ASSERT_EQ(glow.sprite->texture->turned->halvings, 2);
  glow.Object().transform.SetLocalScale({1, 1, 1});
  Frame();
  Frame();
  EXPECT_EQ(glow.sprite->texture->turned, first);
  EXPECT_EQ(renderer->LastFrame().turnedCopies, 1);
  std::filesystem::remove(file);
}

TEST(RendererDetached, FramesWithoutABackendDrawNothing) {
  Runtime rt;
  Renderer& renderer = rt.Service<Renderer>();
  SceneObject& cam = rt.CreateObject("Main Camera");
  cam.AddComponent<Camera>().isMain = true;
  rt.Step(1.0f / 60);
  EXPECT_FALSE(renderer.IsAttached());
  EXPECT_EQ(renderer.LastFrame().cameras, 0);
  EXPECT_EQ(renderer.ReadScreen(), nullptr);
}

}  // namespace
}  // namespace engine::render_test

namespace engine::render_test {
namespace {

// A turned picture as large as the screen: into the screen our own filler copies it; into a render texture
// it goes to SDL's software triangle filler, which reads outside the texture for a triangle this large, so
// the renderer cuts it up.
TEST(SpriteDrawLarge, TurnedScreenSizedPictureDrawsWhole) {
  Runtime rt;
  SceneObject& cam = rt.CreateObject("Main Camera");
  cam.transform.SetPosition({0, 0, -10});
  Camera& camera = cam.AddComponent<Camera>();
  camera.isMain = true;
  Renderer& renderer = rt.Service<Renderer>();
  ASSERT_TRUE(renderer.UseOffscreen());
  SceneObject& o = rt.CreateObject("picture");
  o.transform.SetLocalEulerAngles({0, 0, 5});
  o.transform.SetLocalScale({1.2f, 1.2f, 1});
  o.AddComponent<SpriteRenderer>().sprite = Sprite::Create(SolidTexture(1080, 1920, kGreen, kGreen));
  rt.Step(1.0f / 60);
  auto screen = renderer.ReadScreen();
  ASSERT_TRUE(screen);
  for (auto [x, y] : {std::pair{540, 960}, std::pair{100, 100}, std::pair{980, 1820}})
    EXPECT_TRUE(Near(PixelAt(*screen, x, y), kGreen)) << x << "," << y << " " << PixelAt(*screen, x, y);
  EXPECT_EQ(renderer.LastFrame().turnedCopies, 1);
  EXPECT_EQ(renderer.LastFrame().geometryCalls, 0);

  auto texture = RenderTexture::Create(1080, 1920);
  RenderTexture::AttachTo(camera, texture);
  rt.Step(1.0f / 60);
  auto drawn = renderer.ReadPixels(*texture);
  ASSERT_TRUE(drawn);
  for (auto [x, y] : {std::pair{540, 960}, std::pair{100, 100}, std::pair{980, 1820}})
    EXPECT_TRUE(Near(PixelAt(*drawn, x, y), kGreen)) << x << "," << y << " " << PixelAt(*drawn, x, y);
  EXPECT_EQ(renderer.LastFrame().turnedCopies, 0);
  EXPECT_GE(renderer.LastFrame().geometryCalls, 1);
}

}  // namespace
}  // namespace engine::render_test

namespace engine::render_test {
namespace {

// Large pictures drawn small come from the cache's smaller copies; opaque ones are copied unless faded; a
// picture shown at its own size half a pixel off its grid still lands whole.
TEST_F(SpriteDraw, LargeOpaquePicturesDrawnSmallFadedOrBetweenPixels) {
  SpriteRenderer& big = AddSprite("big", kRed, kGreen, {0, 0, 0});
  // 400 x 400 pixels at 100 per unit: 4 x 4 units, 40 x 40 pixels on screen, a tenth of its size.
  big.sprite = Sprite::Create(SolidTexture(400, 400, kRed, kGreen), {0.5f, 0.5f}, 100);
  big.sprite->texture->opaque = true;
  auto screen = Frame();
  EXPECT_TRUE(Near(PixelAt(*screen, 40, 50), kRed)) << PixelAt(*screen, 40, 50);
  EXPECT_TRUE(Near(PixelAt(*screen, 60, 50), kGreen)) << PixelAt(*screen, 60, 50);
  EXPECT_TRUE(Near(PixelAt(*screen, 20, 50), kBlue)) << PixelAt(*screen, 20, 50);

  big.color = {1, 1, 1, 0.5f};
  screen = Frame();
  EXPECT_TRUE(Near(PixelAt(*screen, 40, 50), {128, 0, 127, 255})) << PixelAt(*screen, 40, 50);

  big.color = {1, 1, 1, 1};
  big.sprite = Sprite::Create(SolidTexture(20, 20, kRed, kRed), {0.5f, 0.5f}, 10);
  big.sprite->texture->opaque = true;
  big.Object().transform.SetPosition({0.04f, 0.04f, 0});  // 0.4 pixels right and up
  screen = Frame();
  EXPECT_TRUE(Near(PixelAt(*screen, 40, 40), kRed, 0)) << PixelAt(*screen, 40, 40);
  EXPECT_TRUE(Near(PixelAt(*screen, 59, 59), kRed, 0)) << PixelAt(*screen, 59, 59);
  EXPECT_TRUE(Near(PixelAt(*screen, 60, 50), kBlue, 0)) << PixelAt(*screen, 60, 50);
}

}  // namespace
}  // namespace engine::render_test

namespace engine::render_test {
namespace {

// w x h texels whose colour and opacity change along both directions, so that any other filtering shows.
std::shared_ptr<Texture> GradientTexture(int w, int h) {
  auto t = SolidTexture(w, h, kWhite, kWhite);
  SDL_Surface* s = static_cast<SDL_Surface*>(t->pixels.get());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      p[0] = uint8_t(x * 255 / (w - 1));
      p[1] = uint8_t(y * 255 / (h - 1));
      p[2] = uint8_t((x * 37 + y * 91) % 256);
      p[3] = uint8_t(96 + (x + y) * 159 / (w + h - 2));
    }
  t->name = "gradient";
  return t;
}

int PixelsApart(const Texture& a, const Texture& b) {
  int apart = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) apart += !(PixelAt(a, x, y) == PixelAt(b, x, y));
  return apart;
}

struct StretchCase {
  const char* name;
  glm::vec3 position;
  glm::vec3 scale;  // 22 x 23 pixels from 16 x 12 at 1.37 x 1.93
  float turn;       // degrees
  friend std::ostream& operator<<(std::ostream& os, const StretchCase& c) { return os << c.name; }
};
class SpriteStretch : public DrawnWorld, public testing::WithParamInterface<StretchCase> {};

// A sharp picture shown at one size other than its own, or mirrored, frame after frame is copied from a
// stretched and mirrored copy from its second frame on: SDL's own copy, pixel for pixel, also faded and
// across the screen's edge. In the first frame our filler copies it, across the edge too, with the very
// pixels of that copy.
TEST_P(SpriteStretch, ASharpPictureKeptAtAnotherSizeOrMirroredLooksAsSdlCopiesIt) {
  SpriteRenderer& plate = AddSprite("plate", kRed, kRed, GetParam().position);
  plate.sprite = Sprite::Create(GradientTexture(16, 12), {0.5f, 0.5f}, 10);
  plate.Object().transform.SetLocalScale(GetParam().scale);
  plate.Object().transform.SetLocalEulerAngles({0, 0, GetParam().turn});
  plate.color = {1, 1, 1, 0.6f};
  auto sdl = Frame();
  ASSERT_TRUE(sdl);
  EXPECT_EQ(renderer->LastFrame().stretchedCopies, 0);
  EXPECT_EQ(renderer->LastFrame().stretchesFilled, 1);
  for (int frame = 2; frame <= 3; ++frame) {
    auto kept = Frame();
    ASSERT_TRUE(kept);
    EXPECT_EQ(renderer->LastFrame().stretchedCopies, 1) << "frame " << frame;
    EXPECT_EQ(PixelsApart(*sdl, *kept), 0) << "frame " << frame;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Places, SpriteStretch,
    testing::Values(StretchCase{"Inside", {0.3f, 0.2f, 0}, {1.37f, 1.93f, 1}, 0},
                    StretchCase{"AcrossTheLeftEdge", {-4.6f, 0, 0}, {1.37f, 1.93f, 1}, 0},
                    StretchCase{"AcrossTheBottomEdge", {1, -4.7f, 0}, {1.37f, 1.93f, 1}, 0},
                    StretchCase{"MirroredAtItsOwnSize", {0.3f, 0.2f, 0}, {-1, 1, 1}, 0},
                    StretchCase{"TurnedHalfWay", {0.3f, 0.2f, 0}, {1, 1, 1}, 180},
                    StretchCase{"TurnedHalfWayAndScaled", {-4.6f, 0.2f, 0}, {1.37f, 1.93f, 1}, 180}),
    [](const auto& info) { return std::string(info.param.name); });

// Into a render texture as well: the copy is made in a target of its own, and what the camera draws after
// it still lands in the render texture.
TEST_F(SpriteDraw, AStretchedCopyMadeWhileDrawingIntoARenderTextureLeavesItsTarget) {
  SpriteRenderer& plate = AddSprite("plate", kRed, kRed, {-1, 0, 0});
  plate.sprite = Sprite::Create(GradientTexture(16, 12), {0.5f, 0.5f}, 10);
  plate.Object().transform.SetLocalScale({1.37f, -1.93f, 1});
  AddSprite("after", kGreen, kGreen, {2, 2, 0}, 1);
  auto texture = RenderTexture::Create(kScreen, kScreen);
  RenderTexture::AttachTo(*camera, texture);
  rt.Step(1.0f / 60);
  auto sdl = renderer->ReadPixels(*texture);
  ASSERT_TRUE(sdl);
  for (int frame = 2; frame <= 3; ++frame) {
    rt.Step(1.0f / 60);
    EXPECT_EQ(renderer->LastFrame().stretchedCopies, 1) << "frame " << frame;
    auto kept = renderer->ReadPixels(*texture);
    ASSERT_TRUE(kept);
    EXPECT_EQ(PixelsApart(*sdl, *kept), 0) << "frame " << frame;
  }
  EXPECT_TRUE(Near(PixelAt(*sdl, 70, 30), kGreen, 0)) << PixelAt(*sdl, 70, 30);
}

// A picture whose size changes every frame (popping in), mirrored or not, is stretched anew each time, by
// our filler into the screen: the very pixels SDL stretches into a render texture.
TEST_F(SpriteDraw, APictureGrowingEveryFrameIsNotStretchedAhead) {
  SpriteRenderer& pop = AddSprite("pop", kRed, kGreen, {0.3f, -0.2f, 0});
  pop.sprite = Sprite::Create(GradientTexture(16, 12), {0.5f, 0.5f}, 10);
  auto texture = RenderTexture::Create(kScreen, kScreen);
  for (float mirror : {1.0f, -1.0f})
    for (int frame = 0; frame < 4; ++frame) {
      const float grown = 1.2f + 0.37f * float(frame);
      pop.Object().transform.SetLocalScale({mirror * grown, grown, 1});
      auto ours = Frame();
      ASSERT_TRUE(ours);
      EXPECT_EQ(renderer->LastFrame().stretchedCopies, 0) << "frame " << frame;
      EXPECT_EQ(renderer->LastFrame().stretchesFilled, 1) << "frame " << frame;
      RenderTexture::AttachTo(*camera, texture);
      rt.Step(1.0f / 60);
      RenderTexture::AttachTo(*camera, nullptr);
      auto sdl = renderer->ReadPixels(*texture);
      ASSERT_TRUE(sdl);
      EXPECT_EQ(renderer->LastFrame().stretchesFilled, 0);
      EXPECT_EQ(PixelsApart(*ours, *sdl), 0) << "mirrored " << (mirror < 0) << ", frame " << frame;
    }
}

// A picture of a file keeps its decoded pixels once it is stretched to a new size frame after frame: our
// filler stretches it from then on, also after the cache has let go of what it did not use.
TEST_F(SpriteDraw, APictureOfAFileGrowingEveryFrameKeepsItsPixelsForOurFiller) {
  const std::string file = testing::TempDir() + "growing.png";
  ASSERT_EQ(IMG_SavePNG(GradientTexture(16, 12)->Surface(), file.c_str()), 0);
  auto picture = std::make_shared<Texture>();
  picture->name = picture->file = file;
  picture->width = 16;
  picture->height = 12;
  SpriteRenderer& pop = AddSprite("pop", kRed, kGreen, {0.3f, -0.2f, 0});
  pop.sprite = Sprite::Create(picture, {0.5f, 0.5f}, 10);
  int first = -1;
  // Past the cache's second pruning, which lets go of pixels uploaded before the first.
  for (int frame = 0; frame < 260; ++frame) {
    const float grown = 1.2f + 0.1f * float(frame % 20);
    pop.Object().transform.SetLocalScale({grown, grown, 1});
    Frame();
    if (first < 0 && renderer->LastFrame().stretchesFilled == 1) first = frame;
    if (first >= 0) {
      EXPECT_EQ(renderer->LastFrame().stretchesFilled, 1) << "frame " << frame;
    }
  }
  EXPECT_GE(first, 0);
  EXPECT_LE(first, 5);
  EXPECT_TRUE(picture->drawnStretched);
  EXPECT_TRUE(picture->Surface());
  std::filesystem::remove(file);
}

// A picture with soft edges shown at its own size copies its opaque inside without blending: the very
// pixels of blending all of it, for the whole picture and for a region of it, turned half way (mirrored)
// or not. Scaled or faded, it is blended whole.
TEST_F(SpriteDraw, TheOpaqueInsideOfAPictureAtItsOwnSizeLooksAsWhenBlendedWhole) {
  // 90 x 60 pixels on screen, all in view; its edges differ in width, so that a wrong mirror shows.
  auto texture = GradientTexture(90, 60);
  SDL_Surface* s = texture->Surface();
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x)
      static_cast<uint8_t*>(s->pixels)[y * s->pitch + 4 * x + 3] =
          y < 2 || y >= 57 || x == 0 || x >= 88 ? 100 : 255;
  Texture::Area& area = texture->opaqueArea;
  PictureDecoder::FindOpaqueArea(s, area.x, area.y, area.width, area.height);
  ASSERT_EQ(std::tuple(area.x, area.y, area.width, area.height), std::tuple(1, 2, 87, 55));
  const Texture::Area found = area;
  SpriteRenderer& belt = AddSprite("belt", kRed, kRed, {0.3f, -0.2f, 0});
  for (float turn : {0.0f, 180.0f})
    for (Rect region : {Rect{}, Rect{5, 0, 80, 58}}) {
      belt.sprite = Sprite::Create(texture, {0.5f, 0.5f}, 10, region);
      belt.Object().transform.SetLocalEulerAngles({0, 0, turn});
      area = {};
      auto whole = Frame();
      EXPECT_EQ(renderer->LastFrame().opaqueInsides, 0);
      area = found;
      // Turned, the picture comes from its kept mirrored copy from the frame after `whole` on.
      for (int frame = 0; frame < 2; ++frame) {
        auto split = Frame();
        EXPECT_EQ(renderer->LastFrame().opaqueInsides, 1);
        EXPECT_EQ(renderer->LastFrame().stretchedCopies, turn == 0 ? 0 : 1);
        EXPECT_EQ(PixelsApart(*split, *whole), 0) << "turned " << turn << ", region " << region.width << "x"
                                                  << region.height << ", frame " << frame;
      }
    }
  // At another size it comes from its stretched copy, blended whole.
  belt.sprite = Sprite::Create(texture, {0.5f, 0.5f}, 10);
  for (float turn : {0.0f, 180.0f}) {
    belt.Object().transform.SetLocalEulerAngles({0, 0, turn});
    belt.Object().transform.SetLocalScale({1.07f, 1.07f, 1});
    auto sdl = Frame();
    for (int frame = 0; frame < 2; ++frame) {
      auto kept = Frame();
      EXPECT_EQ(renderer->LastFrame().stretchedCopies, 1);
      EXPECT_EQ(renderer->LastFrame().opaqueInsides, 0);
      EXPECT_EQ(PixelsApart(*sdl, *kept), 0) << "scaled, turned " << turn << ", frame " << frame;
    }
    belt.Object().transform.SetLocalScale({1, 1, 1});
  }
  belt.color = {1, 1, 1, 0.5f};
  Frame();
  EXPECT_EQ(renderer->LastFrame().opaqueInsides, 0) << "faded";
}

// The cache's side, on a software renderer of its own, with a picture uploaded.
class TextureCacheStretch : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sdl);
    cache.SetRenderer(sdl.get());
    from = cache.Get(picture);
    ASSERT_TRUE(from);
  }
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> screen{
      SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface};
  std::unique_ptr<SDL_Renderer, void (*)(SDL_Renderer*)> sdl{SDL_CreateSoftwareRenderer(screen.get()),
                                                             SDL_DestroyRenderer};
  TextureCache cache;  // declared after the renderer it belongs to, so it goes first
  std::shared_ptr<Texture> picture = GradientTexture(16, 12);
  SDL_Texture* from = nullptr;
  const SDL_Rect src{0, 0, 16, 12};
};

// Made when asked for again within a few frames, kept while asked for, gone at the second Prune without
// being asked for, and with its picture.
TEST_F(TextureCacheStretch, AStretchIsMadeWhenAskedForAgainSoonAndGoesWhenNotAskedForOrWithItsPicture) {
  auto other = GradientTexture(16, 12);
  EXPECT_EQ(cache.Stretched(picture, from, src, 21, 15, SDL_FLIP_NONE, 1), nullptr);
  SDL_Texture* made = cache.Stretched(picture, from, src, 21, 15, SDL_FLIP_NONE, 2);
  ASSERT_TRUE(made);
  int w = 0, h = 0;
  SDL_QueryTexture(made, nullptr, nullptr, &w, &h);
  EXPECT_EQ(std::pair(w, h), std::pair(21, 15));
  EXPECT_EQ(cache.Stretched(picture, from, src, 21, 15, SDL_FLIP_NONE, 3), made);
  EXPECT_EQ(cache.Stretched(other, from, src, 21, 15, SDL_FLIP_NONE, 3), nullptr)
      << "not that picture's upload";
  EXPECT_EQ(cache.Stretched(picture, from, src, 30, 20, SDL_FLIP_NONE, 3), nullptr);
  EXPECT_EQ(cache.Stretched(picture, from, src, 30, 20, SDL_FLIP_NONE, 8), nullptr)
      << "five frames later is not soon";
  EXPECT_EQ(cache.StretchedCount(), 1u);

  cache.Prune(10);
  EXPECT_EQ(cache.StretchedCount(), 1u);
  cache.Prune(130);
  EXPECT_EQ(cache.StretchedCount(), 0u) << "not asked for since the Prune before";

  EXPECT_EQ(cache.Stretched(picture, from, src, 21, 15, SDL_FLIP_NONE, 131), nullptr);
  ASSERT_TRUE(cache.Stretched(picture, from, src, 21, 15, SDL_FLIP_NONE, 132));
  picture.reset();
  cache.Prune(133);
  EXPECT_EQ(cache.StretchedCount(), 0u) << "gone with its picture";
}

// A unit moving between pixels is drawn at one size and a pixel wider by turns: each size is made the
// second time it comes.
TEST_F(TextureCacheStretch, SizesThatTakeTurnsAreEachMadeTheSecondTimeTheyCome) {
  for (long frame = 1; frame <= 6; ++frame) {
    const int width = frame % 2 ? 40 : 41;
    SDL_Texture* got = cache.Stretched(picture, from, src, width, 30, SDL_FLIP_NONE, frame);
    EXPECT_EQ(got != nullptr, frame > 2) << "frame " << frame;
  }
  EXPECT_EQ(cache.StretchedCount(), 2u);
}

// One picture on screen at several sizes at once (units in the queue and on the lanes, each a pixel wider
// or narrower as it moves) keeps a stretch of each, made once.
TEST_F(TextureCacheStretch, APictureShownAtSixSizesAtOnceKeepsAStretchOfEach) {
  const std::pair<int, int> sizes[] = {{21, 15}, {22, 15}, {30, 22}, {31, 22}, {40, 30}, {40, 31}};
  std::vector<SDL_Texture*> made;
  for (long frame = 1; frame <= 4; ++frame)
    for (std::size_t i = 0; i < std::size(sizes); ++i) {
      SDL_Texture* got = cache.Stretched(picture, from, src, sizes[i].first, sizes[i].second, 0, frame);
      if (frame == 2) {
        made.push_back(got);
      } else {
        EXPECT_EQ(got, frame == 1 ? nullptr : made[i]) << "size " << i << ", frame " << frame;
      }
    }
  EXPECT_EQ(cache.StretchedCount(), std::size(sizes));
  EXPECT_EQ(std::count(made.begin(), made.end(), nullptr), 0);
}

// A stretch of a picture whose pixels are at hand is filtered by our own filler, without a drawing target;
// it holds the texels SDL's own stretch into a target makes, mirrored or not, of the whole or a part.
TEST_F(TextureCacheStretch, AStretchFromThePicturesPixelsHasTheTexelsOfSdlsOwn) {
  auto plain = GradientTexture(16, 12);
  SDL_Texture* plainFrom = cache.Get(plain);
  ASSERT_TRUE(plainFrom);
  plain->pixels.reset();  // SDL alone has its texels now
  // What a stretched copy holds: copied unblended at its size into the screen, then read.
  auto texels = [&](SDL_Texture* made, int w, int h) {
    SDL_SetTextureBlendMode(made, SDL_BLENDMODE_NONE);
    const SDL_Rect to{0, 0, w, h};
    SDL_RenderCopy(sdl.get(), made, nullptr, &to);
    SDL_RenderFlush(sdl.get());
    SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
    std::vector<uint32_t> out;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        out.push_back(static_cast<const uint32_t*>(screen->pixels)[y * (screen->pitch / 4) + x]);
    return out;
  };
  const struct {
    SDL_Rect part;
    int w, h, flip;
  } cases[] = {{src, 21, 15, SDL_FLIP_NONE},
               {src, 21, 15, SDL_FLIP_HORIZONTAL},
               {src, 9, 7, SDL_FLIP_VERTICAL},
               {src, 16, 30, SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL},
               {{2, 1, 12, 10}, 40, 33, SDL_FLIP_NONE}};
  long frame = 0;
  for (const auto& c : cases) {
    frame += 2;
    cache.Stretched(picture, from, c.part, c.w, c.h, c.flip, frame);
    cache.Stretched(plain, plainFrom, c.part, c.w, c.h, c.flip, frame);
    SDL_Texture* ours = cache.Stretched(picture, from, c.part, c.w, c.h, c.flip, frame + 1);
    SDL_Texture* sdls = cache.Stretched(plain, plainFrom, c.part, c.w, c.h, c.flip, frame + 1);
    ASSERT_TRUE(ours && sdls);
    EXPECT_EQ(texels(ours, c.w, c.h), texels(sdls, c.w, c.h)) << c.w << " x " << c.h << ", flip " << c.flip;
  }
}

}  // namespace
}  // namespace engine::render_test
