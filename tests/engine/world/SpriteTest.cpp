/*
 * Checks the way of a picture from file to screen order: finding its opaque inside, sizing a
 * sprite in world units, sorting it, and loading it from a text list. Pictures are drawn in memory
 * or written as PNG files into a temporary folder, so no stored assets are needed. The library
 * tests point the shared asset root at that folder and put it back afterwards. Loading happens in
 * two stages there: Get gives a sprite with its size, and DecodeNow fills in the pixels.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <tuple>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "engine/core/Runtime.h"
#include "engine/world/PictureDecoder.h"
#include "engine/world/SortingLayers.h"
#include "engine/world/SpriteLibrary.h"

namespace {

namespace fs = std::filesystem;

// An RGBA32 picture w x h, white, with the opacity `alpha(x, y)` gives.
template <typename Alpha>
SDL_Surface* Picture(int w, int h, Alpha alpha) {
  // The caller owns the surface and must free it.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Rows are stepped by pitch, in bytes, because SDL may pad a row beyond 4 * w.
      auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + 4 * x;
      p[0] = p[1] = p[2] = 255;
      // The value is cut to eight bits, so alpha must return 0 to 255; 256 would wrap to 0.
      p[3] = static_cast<Uint8>(alpha(x, y));
    }
  return s;
}

// The opaque inside of a picture with soft edges: the largest opaque rectangle through its middle column,
// kept only when it is worth copying apart (4096 pixels, a quarter of the picture). Decoding a file finds it.
TEST(PictureDecoder, FindsTheOpaqueInsideOfAPictureWithSoftEdges) {
  // An expected rectangle of zeros means that none is kept. The belt loses its two soft rows: 100
  // x 58. For the tray, 84 x 60 = 5040 beats the full-width 100 x 44 = 4400. The glow peaks at
  // 250, so no pixel is opaque. The small square has 49 x 49 = 2401 pixels, under 4096. The last
  // has 80 x 80 = 6400, enough by that limit but less than a quarter of 40000.
  struct Case {
    const char* name;
    SDL_Surface* picture;
    SDL_Rect expected;
  } cases[] = {
      {"a belt, soft at top and bottom",
       Picture(100, 60, [](int, int y) { return y == 0 || y == 59 ? 128 : 255; }),
       {0, 1, 100, 58}},
      {"a tray with cut corners",
       Picture(100, 60, [](int x, int y) { return (x < 8 || x >= 92) && (y < 8 || y >= 52) ? 0 : 255; }),
       {8, 0, 84, 60}},
      {"a glow",
       Picture(100, 100, [](int x, int y) { return std::max(0, 250 - std::abs(x - 50) - std::abs(y - 50)); }),
       {0, 0, 0, 0}},
      {"too few opaque pixels",
       Picture(60, 60, [](int x, int y) { return x > 5 && x < 55 && y > 5 && y < 55 ? 255 : 0; }),
       {0, 0, 0, 0}},
      {"under a quarter of the picture",
       Picture(200, 200, [](int x, int y) { return x >= 60 && x < 140 && y >= 60 && y < 140 ? 255 : 0; }),
       {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SDL_Rect found{};
    engine::PictureDecoder::FindOpaqueArea(c.picture, found.x, found.y, found.w, found.h);
    EXPECT_TRUE(SDL_RectEquals(&found, &c.expected))
        << c.name << ": " << found.x << "," << found.y << " " << found.w << "x" << found.h;
  }
  const std::string file = testing::TempDir() + "soft_belt.png";
  // PNG stores alpha without loss, so decoding the belt from disk must find the same rectangle as
  // the direct call.
  ASSERT_EQ(IMG_SavePNG(cases[0].picture, file.c_str()), 0);
  engine::Texture belt;
  ASSERT_TRUE(engine::PictureDecoder::DecodeNow(file, belt));
  // The soft rows keep the picture as a whole from counting as opaque, even though it has an
  // opaque area.
  EXPECT_FALSE(belt.opaque);
  EXPECT_EQ(std::tuple(belt.opaqueArea.x, belt.opaqueArea.y, belt.opaqueArea.width, belt.opaqueArea.height),
            std::tuple(0, 1, 100, 58));
  std::filesystem::remove(file);
  for (const Case& c : cases) SDL_FreeSurface(c.picture);
}

TEST(Sprite, BoundsAreAroundThePivotInWorldUnits) {
  auto texture = std::make_shared<engine::Texture>();
  texture->width = 256;
  texture->height = 128;
  struct Case {
    glm::vec2 pivot;
    glm::vec3 center;
  } cases[] = {
      {{0.5f, 0.5f}, {0, 0, 0}}, {{0, 0}, {1, 0.5f, 0}}, {{0.5f, 0}, {0, 0.5f, 0}}, {{1, 1}, {-1, -0.5f, 0}}};
  for (const auto& c : cases) {
    auto sprite = engine::Sprite::Create(texture, c.pivot, 128);
    engine::Bounds b = sprite->LocalBounds();
    EXPECT_EQ(b.size, glm::vec3(2, 1, 0));
    EXPECT_EQ(b.center, c.center) << c.pivot.x << "," << c.pivot.y;
  }
}

TEST(SpriteRenderer, WorldBoundsFollowTheTransform) {
  engine::Runtime rt;
  auto texture = std::make_shared<engine::Texture>();
  texture->width = 200;
  texture->height = 100;
  auto& obj = rt.CreateObject("Sprite");
  auto& r = obj.AddComponent<engine::SpriteRenderer>();
  r.sprite = engine::Sprite::Create(texture, {0, 0});
  // With the pivot in the corner, the scaled sprite covers x 0 to 4 and y 0 to 2. The turn maps
  // (x, y) to (-y, x), giving x -2 to 0 and y 0 to 4, and the position then adds (1, 2).
  obj.transform.SetPosition({1, 2, 3});
  obj.transform.SetLocalScale({2, 2, 1});
  obj.transform.SetEulerAngles({0, 0, 90});  // 4 wide, 2 high, turned: spans x -1..1, y 2..6
  engine::Bounds b = r.WorldBounds();
  EXPECT_NEAR(b.Min().x, -1, 1e-4f);
  EXPECT_NEAR(b.Max().x, 1, 1e-4f);
  EXPECT_NEAR(b.Min().y, 2, 1e-4f);
  EXPECT_NEAR(b.Max().y, 6, 1e-4f);
  EXPECT_NEAR(b.center.z, 3, 1e-4f);
}

TEST(SortingLayers, LayerThenOrderThenNearerInFront) {
  // aFirst means that A is drawn before B and so ends up behind it. The layer outweighs the order:
  // Default with order 100 still comes before UI with order 0.
  struct Case {
    const char* layerA;
    int orderA;
    float zA;
    const char* layerB;
    int orderB;
    float zB;
    bool aFirst;
  } cases[] = {
      {"Default", 100, 0, "UI", 0, 0, true},
      {"UI", 0, 0, "Default", 100, 0, false},
      {"Default", 1, 0, "Default", 2, 0, true},
      {"Default", 5, 3, "Default", 5, 13, false},  // lower z is nearer: drawn later
      {"Unlisted", 0, 0, "UI", 0, 0, true},        // unknown names sort as Default
  };
  for (const auto& c : cases)
    EXPECT_EQ(engine::SortingLayers::DrawsBefore(c.layerA, c.orderA, c.zA, c.layerB, c.orderB, c.zB),
              c.aFirst)
        << c.layerA << c.orderA << " vs " << c.layerB << c.orderB;
}

class SpriteLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder.
    root_ = fs::temp_directory_path() / ("sprite_library_" + std::to_string(::getpid()));
    fs::create_directories(root_ / "sprites" / "units");
    // The root is shared by the whole process, so it is saved before the change for TearDown to
    // restore.
    previousRoot_ = engine::Assets::Root();
    engine::Assets::SetRoot(root_.string());
  }
  void TearDown() override {
    engine::Assets::SetRoot(previousRoot_);
    fs::remove_all(root_);
  }
  void WritePng(const std::string& relative, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 10, 20, 255));
    ASSERT_EQ(IMG_SavePNG(s, (root_ / "sprites" / relative).string().c_str()), 0);
    SDL_FreeSurface(s);
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before a
  // library reads it.
  void WriteList(const std::string& text) { std::ofstream(root_ / "sprites" / "sprites.txt") << text; }

  fs::path root_;
  std::string previousRoot_;
};

TEST_F(SpriteLibraryTest, LoadsListedPicturesWithTheirSettings) {
  WritePng("units/maguro.png", 64, 32);
  // The list also holds a comment, an empty line and spaces around a number; none of these may
  // cost an entry, as the check of Names shows.
  WriteList("# file,ppu,pivot\nunits/maguro.png,32,0.5,0\n\nplate.png, 100 ,0.5,0.5\n");
  WritePng("plate.png", 10, 10);
  engine::Runtime rt;
  auto& library = rt.Service<engine::SpriteLibrary>();
  auto sprite = library.Get("units/maguro");
  ASSERT_TRUE(sprite);
  // The name works with or without its extension and leads to the same shared sprite.
  EXPECT_EQ(sprite, library.Get("units/maguro.png"));
  EXPECT_EQ(sprite->name, "units/maguro");
  EXPECT_EQ(sprite->pixelsPerUnit, 32);
  EXPECT_EQ(sprite->pivot, glm::vec2(0.5f, 0));
  EXPECT_EQ(sprite->SizeInUnits(), glm::vec2(2, 1));
  ASSERT_TRUE(sprite->texture);
  // The size comes from the file's header; the pixels wait for the renderer.
  EXPECT_EQ(sprite->texture->width, 64);
  EXPECT_EQ(sprite->texture->height, 32);
  EXPECT_EQ(sprite->texture->Surface(), nullptr);
  ASSERT_TRUE(engine::PictureDecoder::DecodeNow(sprite->texture->file, *sprite->texture));
  ASSERT_NE(sprite->texture->Surface(), nullptr);
  EXPECT_EQ(sprite->texture->Surface()->format->format, SDL_PIXELFORMAT_RGBA32);
  EXPECT_TRUE(sprite->texture->opaque);
  EXPECT_EQ(library.Names(), (std::vector<std::string>{"units/maguro.png", "plate.png"}));
  EXPECT_EQ(library.Get("nothing"), nullptr);
}

TEST_F(SpriteLibraryTest, MissingListOrPictureCostsOneWarning) {
  engine::LogCapture log;
  {
    // The service is asked twice, yet the log may hold one line: the missing list is reported once
    // per Runtime.
    engine::Runtime rt;
    EXPECT_EQ(rt.Service<engine::SpriteLibrary>().Get("units/maguro"), nullptr);
    EXPECT_TRUE(rt.Service<engine::SpriteLibrary>().Names().empty());
  }
  EXPECT_TRUE(log.Contains("Missing sprite list"));
  EXPECT_EQ(log.Lines().size(), 1u);

  log.Clear();
  WriteList("ebi.png,100,0.5,0.5\nbroken line\n");
  engine::Runtime rt;
  auto& library = rt.Service<engine::SpriteLibrary>();
  auto sprite = library.Get("ebi");
  ASSERT_TRUE(sprite);
  // A listed picture without a file still gives a sprite, but an empty one of size 0; a name that
  // is not listed gives null.
  EXPECT_TRUE(sprite->texture->IsEmpty());
  EXPECT_EQ(sprite->SizeInUnits(), glm::vec2(0));
  // A repeated request must not add a second warning to the count below.
  library.Get("ebi");
  EXPECT_TRUE(log.Contains("Missing sprite picture"));
  EXPECT_TRUE(log.Contains("line 2 skipped"));
  EXPECT_EQ(log.Lines().size(), 2u);
  EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
