// Turned quads copied into a software target's pixels look as SDL's software triangle filler draws them:
// each blend, tinted or faded, at several angles, clipped to the viewport; what it cannot copy it leaves.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Sprite.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/RenderTestSupport.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TurnedCopy.h"

namespace engine {
namespace {

// The scene data is laid out for these sizes: places such as kWidth - 9 mean "cut by the right
// edge", and the background below counts on 40 + x and 30 + y staying under 256 (here at most 199
// and 149). A larger target would make those bytes wrap.
constexpr int kWidth = 160, kHeight = 120;
// Corners are matched with texture coordinates by index, so each corner array used with this one
// must list its points in the same order. Taking them in another order would mirror or turn the
// picture.
constexpr SDL_FPoint kUv[4] = {
    {0, 1}, {0, 0}, {1, 0}, {1, 1}};  // bottom-left, top-left, top-right, bottom-right

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// Smooth in colour and alpha, so that SDL's whole-pixel corners move each texel by at most a step.
SurfacePtr Picture() {
  // RGBA32 names a byte order, not a word layout, so p[0] to p[3] below are red, green, blue and
  // alpha on a machine of either endianness.
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 120, 90, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + 4 * x;
      // Over 120 x 90 texels nothing wraps: red reaches 238, green 178, and alpha falls from 255
      // to 77. No texel is fully transparent, so a covered pixel receives some of the picture,
      // which the count of drawn pixels relies on.
      p[0] = Uint8(x * 2), p[1] = Uint8(y * 2), p[2] = 160, p[3] = Uint8(255 - y * 2);
    }
  return s;
}

// Gives each pixel an opaque colour that depends on its place, so a copy that lands a pixel off
// shows against it. The look test repeats this formula to tell touched pixels from untouched ones;
// the two must change together.
void FillBackground(SDL_Surface* s) {
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      // The pitch is in bytes and may include padding, so the row is found through a byte pointer
      // and only then read as 32-bit pixels. The surface must have four bytes a pixel.
      auto* p = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch) + x;
      *p = SDL_MapRGBA(s->format, Uint8(40 + x), Uint8(30 + y), 90, 255);
    }
}

struct TurnCase {
  const char* name;
  SDL_BlendMode blend;
  SDL_Color color;
  // Positive angles turn clockwise on the screen, since y grows downwards.
  float degrees;
  SDL_Rect viewport;
  // PrintToStringParamName makes the test's name from this output, and GoogleTest accepts only
  // letters, digits and underscores there, without duplicates. Hence the names without spaces,
  // unlike the free text used in the other tables.
  friend std::ostream& operator<<(std::ostream& os, const TurnCase& c) { return os << c.name; }
};

class TurnedCopyLook : public testing::TestWithParam<TurnCase> {};

// SDL draws the quad once as the reference; then each way of copying draws it onto a fresh
// background and is compared with that reference pixel by pixel. The comparison allows small
// differences in colour and a limited number of pixels that differ more, but nothing at all
// outside the viewport.
TEST_P(TurnedCopyLook, MatchesSdlsTriangleFiller) {
  const TurnCase& c = GetParam();
  SurfacePtr picture = Picture();
  auto sdl = OffscreenTarget::Create(kWidth, kHeight);
  ASSERT_TRUE(sdl);
  FillBackground(sdl->Surface());
  // 100 x 70 pixels about the viewport's (70, 50), reaching out of it.
  const float a = c.degrees * 3.14159265f / 180, cs = std::cos(a), sn = std::sin(a);
  // Offsets from the quad's centre, in the order of kUv. The 120 x 90 picture is therefore shown a
  // little reduced, at 100 x 70.
  const float local[4][2] = {{-50, 35}, {-50, -35}, {50, -35}, {50, 35}};
  SDL_FPoint corners[4];
  SDL_Vertex vertices[4];
  for (int i = 0; i < 4; ++i) {
    // A rotation about (70, 50), in viewport coordinates for SDL and for our copy alike. At 30
    // degrees the bottom-left offset (-50, 35) becomes x = 70 - 43.3 - 17.5 = 9.2 and y = 50 - 25
    // + 30.3 = 55.3.
    corners[i] = {70 + cs * local[i][0] - sn * local[i][1], 50 + sn * local[i][0] + cs * local[i][1]};
    vertices[i] = {corners[i], c.color, kUv[i]};
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(sdl->Renderer(), picture.get());
  ASSERT_TRUE(texture);
  SDL_SetTextureBlendMode(texture, c.blend);
  SDL_RenderSetViewport(sdl->Renderer(), &c.viewport);
  // Two triangles that share the diagonal from bottom-left to top-right and together cover the
  // quad.
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  ASSERT_EQ(SDL_RenderGeometry(sdl->Renderer(), texture, vertices, 4, indices, 6), 0);
  // SDL may hold render commands back in a queue. The flush makes sure that the quad is in the
  // surface's pixels before they are read directly below.
  SDL_RenderFlush(sdl->Renderer());
  SDL_DestroyTexture(texture);

  // From the picture itself, and (blended or added) from its premultiplied copy, eight, four or one pixel
  // at a time, and from that copy halved (the picture is smooth, so it looks the same).
  struct Way {
    const char* name;
    // A negative number of halvings selects Draw on the picture itself, and then `widest` is not
    // used. Otherwise the number goes to Premultiply, and `widest` limits how many pixels
    // DrawPremultiplied takes at a time.
    int halvings, widest;
  };
  const Way ways[] = {{"from the picture", -1, 0},
                      {"premultiplied, 8 at once", 0, 8},
                      {"premultiplied, 4 at once", 0, 4},
                      {"premultiplied, 1 at once", 0, 1},
                      {"premultiplied and halved", 1, 8}};
  for (const Way& way : ways) {
    // DrawPremultiplied refuses plain copying, so only the first way applies to that blend.
    // Leaving the loop here is right only while the ways without a premultiplied copy stand first
    // in the table.
    if (way.halvings >= 0 && c.blend == SDL_BLENDMODE_NONE) break;
    SCOPED_TRACE(way.name);
    // A new target for each way, since blending or adding onto the result of the way before would
    // change every covered pixel.
    auto ours = OffscreenTarget::Create(kWidth, kHeight);
    ASSERT_TRUE(ours);
    FillBackground(ours->Surface());
    if (way.halvings < 0) {
      ASSERT_TRUE(
          TurnedCopy::Draw(ours->Surface(), c.viewport, picture.get(), corners, kUv, c.color, c.blend));
    } else {
      auto premultiplied = TurnedCopy::Premultiply(picture.get(), way.halvings);
      ASSERT_TRUE(premultiplied);
      // A halving shifts the width by one bit: 120 texels become 60. The corners and texture
      // coordinates stay as they are, because the latter are fractions of the picture.
      EXPECT_EQ(premultiplied->width, picture->w >> way.halvings);
      ASSERT_TRUE(TurnedCopy::DrawPremultiplied(ours->Surface(), c.viewport, *premultiplied, corners, kUv,
                                                c.color, c.blend, way.widest));
    }
    // The same picture but for the outline's whole pixels: SDL puts corners on whole pixels.
    int differ = 0, drawn = 0, outside = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        Uint8 o[4], s[4];
        // Splits a pixel by its surface's own format, so the comparison is made channel by channel
        // and does not depend on how either target lays out its bytes.
        auto at = [&](SDL_Surface* surface, Uint8* rgba) {
          Uint32 p = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch)[x];
          SDL_GetRGBA(p, surface->format, &rgba[0], &rgba[1], &rgba[2], &rgba[3]);
        };
        at(ours->Surface(), o);
        at(sdl->Surface(), s);
        const SDL_Rect& v = c.viewport;
        // The viewport's right and bottom edges are exclusive. It may also begin left of the
        // target, as in the last case, where x >= v.x then holds for every column.
        const bool inView = x >= v.x && x < v.x + v.w && y >= v.y && y < v.y + v.h;
        Uint32 background = SDL_MapRGBA(ours->Surface()->format, Uint8(40 + x), Uint8(30 + y), 90, 255);
        Uint32 mine = reinterpret_cast<Uint32*>(static_cast<Uint8*>(ours->Surface()->pixels) +
                                                y * ours->Surface()->pitch)[x];
        if (!inView && mine != background) ++outside;
        // Counts changed pixels, so a covered pixel that happens to come out in the background's
        // colour is missed. That is why the check below is a lower bound, well under the quad's
        // 7000 pixels, and not an exact count.
        if (mine != background) ++drawn;
        int worst = 0;
        // The largest difference in any one channel decides. The picture changes by 2 a texel in
        // red, green and alpha, so a sample taken one texel away stays within the 8 allowed, while
        // a wrong blend or tint does not.
        for (int k = 0; k < 4; ++k) worst = std::max(worst, std::abs(int(o[k]) - int(s[k])));
        if (worst > 8) ++differ;
      }
    EXPECT_EQ(outside, 0) << "drawn outside the viewport";
    // Guards against a copy that returns true but draws nothing.
    EXPECT_GT(drawn, 2000);
    // Outline pixels (about 2 x 340 of them) may go either way.
    EXPECT_LT(differ, 700) << differ << " of " << drawn << " drawn pixels differ";
  }
}

// The viewports differ in what they cut. In the one at (20, 15) the quad's centre falls on target
// pixel (90, 65) and its corners reach past the sides; in the one at (-30, 40) it falls on (40,
// 90), and columns of the viewport left of the target must be skipped without being written.
INSTANTIATE_TEST_SUITE_P(
    BlendsAndTurns, TurnedCopyLook,
    testing::Values(
        TurnCase{"AddedFadedAsTheFeverLight",
                 SDL_BLENDMODE_ADD,
                 {255, 255, 255, 153},
                 30,
                 {0, 0, kWidth, kHeight}},
        TurnCase{"BlendedTinted", SDL_BLENDMODE_BLEND, {255, 200, 100, 255}, 17, {0, 0, kWidth, kHeight}},
        TurnCase{"BlendedFadedUpsideDown",
                 SDL_BLENDMODE_BLEND,
                 {255, 255, 255, 200},
                 200,
                 {0, 0, kWidth, kHeight}},
        TurnCase{"Copied", SDL_BLENDMODE_NONE, {255, 255, 255, 255}, 60, {0, 0, kWidth, kHeight}},
        TurnCase{"AddedInAViewport", SDL_BLENDMODE_ADD, {200, 255, 255, 255}, 75, {20, 15, 100, 80}},
        TurnCase{"BlendedInAViewportOffTheTarget",
                 SDL_BLENDMODE_BLEND,
                 {255, 255, 255, 255},
                 110,
                 {-30, 40, 150, 100}}),
    testing::PrintToStringParamName());

// Each refused call returns false, or null from Premultiply, so that a caller can draw by another
// path. One condition is broken at a time, with the rest of the arguments acceptable, so each
// refusal has a single cause.
TEST(TurnedCopy, LeavesWhatItCannotCopy) {
  SurfacePtr picture = Picture();
  auto target = OffscreenTarget::Create(kWidth, kHeight);
  ASSERT_TRUE(target);
  const SDL_Rect viewport{0, 0, kWidth, kHeight};
  // The left side runs by (-10, 70) from top to bottom but the right side by (-20, 75). One linear
  // step in u and v per pixel cannot describe such a quad.
  const SDL_FPoint skewed[4] = {{10, 80}, {20, 10}, {120, 15}, {100, 90}};  // not a parallelogram
  EXPECT_FALSE(TurnedCopy::Draw(target->Surface(), viewport, picture.get(), skewed, kUv, {255, 255, 255, 255},
                                SDL_BLENDMODE_BLEND));
  // A true parallelogram, with both sides running by (-10, 70), so the refusals that follow come
  // from the blend mode or the picture's format and not from the shape.
  const SDL_FPoint turned[4] = {{20, 80}, {30, 10}, {130, 20}, {120, 90}};
  EXPECT_FALSE(TurnedCopy::Draw(target->Surface(), viewport, picture.get(), turned, kUv, {255, 255, 255, 255},
                                SDL_BLENDMODE_MOD));
  // Three bytes a texel and no alpha: neither Draw nor Premultiply takes it.
  SurfacePtr rgb(SDL_CreateRGBSurfaceWithFormat(0, 20, 20, 24, SDL_PIXELFORMAT_RGB24), SDL_FreeSurface);
  EXPECT_FALSE(TurnedCopy::Draw(target->Surface(), viewport, rgb.get(), turned, kUv, {255, 255, 255, 255},
                                SDL_BLENDMODE_BLEND));
  // From the premultiplied copy: blended or added only, not copied over what is there.
  auto premultiplied = TurnedCopy::Premultiply(picture.get());
  ASSERT_TRUE(premultiplied);
  EXPECT_FALSE(TurnedCopy::DrawPremultiplied(target->Surface(), viewport, *premultiplied, turned, kUv,
                                             {255, 255, 255, 255}, SDL_BLENDMODE_NONE));
  EXPECT_EQ(TurnedCopy::Premultiply(rgb.get()), nullptr);
}

// Checks the premultiplied texels exactly against a plain one-texel calculation, first at full
// size and then halved. The halved expectation is built from the premultiplied values, so the
// order matters: first multiply, then average.
TEST(TurnedCopy, PremultipliesEachColourByItsAlphaAndHalvesToTheMeanOfFour) {
  // Seven wide: four at a time and one at a time both have texels to do.
  SurfacePtr picture(SDL_CreateRGBSurfaceWithFormat(0, 7, 4, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
  // Channel c is 0 to 3 for red, green, blue and alpha. The steps are odd and differ for x, y and
  // c, so a texel or channel taken from the wrong place gives another value.
  auto texel = [](int x, int y, int c) { return Uint8((x * 37 + y * 91 + c * 53) % 256); };
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 7; ++x)
      for (int c = 0; c < 4; ++c)
        static_cast<Uint8*>(picture->pixels)[y * picture->pitch + 4 * x + c] = texel(x, y, c);
  // An exact c * a / 255, rounded down, without a division. For 200 and 128 the product is 25600,
  // and (25600 + 1 + 100) >> 8 is 100; for 255 and 255 it is 255, so opaque texels keep their
  // colours unchanged.
  auto times = [](int c, int a) { return (c * a + 1 + ((c * a) >> 8)) >> 8; };
  auto premultiplied = [&](int x, int y) {
    const int a = texel(x, y, 3);
    // The result is packed with alpha in the top byte, then red, green and blue, whatever the
    // order of the picture's bytes. Alpha itself is stored as it was, not multiplied.
    return Uint32(a) << 24 | Uint32(times(texel(x, y, 0), a)) << 16 | Uint32(times(texel(x, y, 1), a)) << 8 |
           Uint32(times(texel(x, y, 2), a));
  };
  auto full = TurnedCopy::Premultiply(picture.get());
  ASSERT_TRUE(full);
  // The copy's pitch is counted in texels, unlike an SDL surface's, which is in bytes. It is used
  // here rather than the width because rows need not be packed.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 7; ++x)
      EXPECT_EQ(full->texels[std::size_t(y * full->pitch + x)], premultiplied(x, y)) << x << "," << y;
  // Sizes are rounded down: 7 x 4 gives 3 x 2, and the seventh column goes into no mean.
  auto half = TurnedCopy::Premultiply(picture.get(), 1);
  ASSERT_TRUE(half);
  ASSERT_EQ(half->width, 3);
  ASSERT_EQ(half->height, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      Uint32 expected = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        Uint32 sum = 0;
        // The index k runs over the block of four: k % 2 is the column and k / 2 the row, so texel
        // (1, 1) of the half takes columns 2 and 3 of rows 2 and 3.
        for (int k = 0; k < 4; ++k) sum += (premultiplied(2 * x + k % 2, 2 * y + k / 2) >> shift) & 0xFF;
        // Adding 2 before dividing rounds to the nearest, halves upwards: 10, 10, 11 and 11 sum to
        // 42, and 44 / 4 is 11. The largest sum gives 1022 / 4 = 255, so no channel spills into
        // the next.
        expected |= ((sum + 2) / 4) << shift;
      }
      EXPECT_EQ(half->texels[std::size_t(y * half->pitch + x)], expected) << x << "," << y;
    }
}

TEST(TurnedCopy, ASoftPictureIsReadHalvedWhileATexelCoversAtMostFourPixelsAndKeeps512AcrossOrTwoPixels) {
  // Each halving doubles the pixels per texel along a side. The soft rows agree with this rule:
  // halve while the result is at most 4 pixels a texel and keeps 512 texels, or is at most 2
  // pixels whatever its size, up to three times. For 512 at 0.45 two halvings give 1.8 and are
  // allowed; for 512 at 0.55 two would give 2.2, so it stops at one.
  const struct {
    bool soft;
    int size;
    float scale;  // screen pixels per texel
    int halvings;
  } cases[] = {
      {true, 1024, 1.66f, 1},  // the fever light at 1080 x 1920: 3.3 pixels a texel once halved
      {true, 1024, 0.83f, 1},  // at 540 x 960: halved again it would keep only 256 texels
      {true, 2048, 1.0f, 2},   // exactly four pixels a texel once halved twice
      {true, 2048, 1.1f, 1},   // a little over four
      {true, 8192, 0.01f, 3},  // no more halvings than the cache keeps levels
      {true, 512, 1.1f, 0},    // nothing to spare
      {true, 512, 0.45f, 2},   // a glow shown small: 1.8 pixels a texel once halved twice
      {true, 512, 0.55f, 1},   // a little over two pixels a texel if halved twice
      {false, 1024, 0.5f, 0},  // a sharp picture keeps every texel
  };
  for (const auto& c : cases) {
    Texture texture;
    // The pictures are square, so the rows do not tell which side is measured against 512.
    texture.width = texture.height = c.size;
    texture.soft = c.soft;
    EXPECT_EQ(TextureCache::TurnedHalvingsFor(texture, c.scale), c.halvings)
        << (c.soft ? "soft " : "sharp ") << c.size << " at " << c.scale;
  }
}

// Eight pixels at a time (a row's last few under a mask) and four at a time give the same bytes as one at a
// time, for rows of every length up to three eights, upright at the picture's own size (texels loaded as
// they lie), stretched and turned (texels gathered), blended or added, as it is, tinted or faded.
// Noisy in colour and alpha, with holes and opaque runs, so that any lane taken from a neighbour shows.
SurfacePtr NoisyPicture(int width, int height) {
  SurfacePtr picture(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32),
                     SDL_FreeSurface);
  for (int y = 0; y < picture->h; ++y)
    for (int x = 0; x < picture->w; ++x) {
      auto* p = static_cast<Uint8*>(picture->pixels) + y * picture->pitch + 4 * x;
      // Both factors are odd, so neighbours across and down have different values. The products n
      // * 7 and n * 3 below wrap when cut to a byte, which keeps the channels from rising and
      // falling together.
      const int n = (x * 73 + y * 151) % 256;
      p[0] = Uint8(n), p[1] = Uint8(n * 7), p[2] = Uint8(255 - n);
      // Every ninth column is a hole and every fifth is opaque. Column 0 belongs to both, and the
      // hole is tested first, so each row begins with a transparent texel.
      p[3] = x % 9 == 0 ? 0 : x % 5 == 0 ? 255 : Uint8(n * 3);
    }
  return picture;
}

// Blended as it is, tinted, faded; added.
constexpr struct {
  SDL_BlendMode blend;
  // White at alpha 255 multiplies by one and leaves the picture as it is. The other entries change
  // colours, alpha or both.
  SDL_Color color;
} kPremultipliedLooks[] = {{SDL_BLENDMODE_BLEND, {255, 255, 255, 255}},
                           {SDL_BLENDMODE_BLEND, {255, 200, 90, 255}},
                           {SDL_BLENDMODE_BLEND, {255, 255, 255, 140}},
                           {SDL_BLENDMODE_ADD, {230, 255, 200, 170}}};

// One-at-a-time output is the reference here, not SDL, so the results must be equal to the byte.
// Widths from 1 to 24 go through each remainder that a step of four or eight can leave, including
// none, and rows too short for a single full step.
TEST(TurnedCopy, EightAndFourAtATimeGiveTheBytesOfOneAtATimeForEveryRowLength) {
  SurfacePtr picture = NoisyPicture(40, 30);
  auto premultiplied = TurnedCopy::Premultiply(picture.get());
  ASSERT_TRUE(premultiplied);
  const SDL_Rect viewport{0, 0, kWidth, kHeight};
  const struct {
    const char* name;
    float scale, degrees;
  } shapes[] = {{"at its own size", 1, 0}, {"stretched", 1.37f, 0}, {"turned", 1, 23}};
  for (const auto& shape : shapes)
    for (const auto& look : kPremultipliedLooks)
      for (int width = 1; width <= 24; ++width) {
        SCOPED_TRACE(std::string(shape.name) + ", " + std::to_string(width) + " wide, blend " +
                     std::to_string(int(look.blend)) + ", alpha " + std::to_string(look.color.a));
        // The copy's left edge on a whole pixel; its width in screen pixels `width`.
        const float w = float(width), h = 20 * shape.scale, a = shape.degrees * 3.14159265f / 180;
        // Turning is about the top-left corner at (31, 17), and column 31 is not a multiple of
        // four or eight, so rows do not start at a round position in the target.
        const float cs = std::cos(a), sn = std::sin(a), x0 = 31, y0 = 17;
        const float local[4][2] = {{0, h}, {0, 0}, {w, 0}, {w, h}};
        SDL_FPoint corners[4];
        for (int i = 0; i < 4; ++i)
          corners[i] = {x0 + cs * local[i][0] - sn * local[i][1], y0 + sn * local[i][0] + cs * local[i][1]};
        // The part of the picture `width` texels across (stretched: fewer), all of its height.
        const float across = std::min(1.0f, w / shape.scale / float(picture->w)), down = 20.0f / picture->h;
        const SDL_FPoint uv[4] = {{0, down}, {0, 0}, {across, 0}, {across, down}};
        std::vector<Uint32> one;
        // The single-pixel pass must come first, since it fills `one`, which the two wider passes
        // are compared with.
        for (int widest : {1, 4, 8}) {
          auto target = OffscreenTarget::Create(kWidth, kHeight);
          ASSERT_TRUE(target);
          FillBackground(target->Surface());
          ASSERT_TRUE(TurnedCopy::DrawPremultiplied(target->Surface(), viewport, *premultiplied, corners, uv,
                                                    look.color, look.blend, widest));
          SDL_Surface* s = target->Surface();
          // Gathers the visible pixels row by row and leaves out any padding at the end of a row,
          // whose content is not part of the picture.
          std::vector<Uint32> pixels;
          for (int y = 0; y < s->h; ++y) {
            const auto* row =
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
            pixels.insert(pixels.end(), row, row + s->w);
          }
          if (widest == 1) {
            one = pixels;
            continue;
          }
          int differ = 0;
          // Every pixel of the target is compared, not only those of the quad, so a wide step that
          // writes past the end of a row is found too.
          for (std::size_t i = 0; i < pixels.size(); ++i) differ += pixels[i] != one[i];
          EXPECT_EQ(differ, 0) << widest << " at a time";
        }
      }
}

// A glyph's copy (the whole picture upright at its own size, at whole pixels) gives the bytes of the same
// quad walked row by row: each width up to three eights, past each side of the viewport and of the target,
// blended or added, as it is, tinted or faded, eight, four or one at a time.
TEST(TurnedCopy, AnUprightPremultipliedCopyGivesTheBytesOfItsQuad) {
  // The positions x and y are relative to the viewport, as a quad's corners are: -3 in the
  // viewport that begins at 20 is target column 17, so three columns are cut off. "nowhere" starts
  // right of the target; both calls must still return true and change nothing.
  const struct {
    const char* name;
    int x, y;
    SDL_Rect viewport;
  } places[] = {{"inside", 31, 17, {0, 0, kWidth, kHeight}},
                {"past the left and top", -5, -7, {0, 0, kWidth, kHeight}},
                {"past the right and bottom", kWidth - 9, kHeight - 11, {0, 0, kWidth, kHeight}},
                {"past a viewport's sides", -3, 50, {20, 10, 60, 70}},
                {"past a viewport's far sides", 50, 60, {20, 10, 60, 70}},
                {"a viewport past the target", 2, 3, {-10, -20, kWidth, kHeight}},
                {"nowhere", kWidth + 4, 0, {0, 0, kWidth, kHeight}}};
  for (int width = 1; width <= 24; ++width) {
    // The noisy surface is freed at the end of this statement, so the premultiplied copy has to
    // hold its own texels and not point into the picture.
    auto premultiplied = TurnedCopy::Premultiply(NoisyPicture(width, 20).get());
    ASSERT_TRUE(premultiplied);
    for (const auto& place : places)
      for (const auto& look : kPremultipliedLooks)
        for (int widest : {1, 4, 8}) {
          SCOPED_TRACE(std::string(place.name) + ", " + std::to_string(width) + " wide, blend " +
                       std::to_string(int(look.blend)) + ", alpha " + std::to_string(look.color.a) + ", " +
                       std::to_string(widest) + " at a time");
          // The quad is exactly as large as the picture, `width` by 20, and lies on whole pixels,
          // with kUv spanning all of it. One texel then falls on one pixel, the only case in which
          // the upright copy can stand in for the quad.
          const float left = float(place.x), top = float(place.y), right = left + float(width),
                      bottom = top + 20;
          const SDL_FPoint corners[4] = {{left, bottom}, {left, top}, {right, top}, {right, bottom}};
          auto quad = OffscreenTarget::Create(kWidth, kHeight),
               upright = OffscreenTarget::Create(kWidth, kHeight);
          ASSERT_TRUE(quad && upright);
          FillBackground(quad->Surface());
          FillBackground(upright->Surface());
          // The general path, which steps through the texture along the quad's rows, gives the
          // reference for the direct copy below. Both get the same `widest`, so a difference comes
          // from the path and not from the step.
          ASSERT_TRUE(TurnedCopy::DrawPremultiplied(quad->Surface(), place.viewport, *premultiplied, corners,
                                                    kUv, look.color, look.blend, widest));
          ASSERT_TRUE(TurnedCopy::DrawPremultipliedUpright(upright->Surface(), place.viewport, *premultiplied,
                                                           place.x, place.y, look.color, look.blend, widest));
          EXPECT_EQ(render_test::RowsThatDiffer(quad->Surface(), upright->Surface()), 0) << "rows differ";
        }
  }
}

// A spark drawn again and again at one size is sampled once: its copy, drawn at its own size with the
// spark's colour, gives the bytes of the quad, wherever the quad lies between pixels, mirrored or not, and
// also where the target cuts it off (the copy holds all of it).
TEST(TurnedCopy, ASampledCopyDrawnAtItsOwnSizeGivesTheBytesOfItsQuad) {
  auto premultiplied = TurnedCopy::Premultiply(NoisyPicture(20, 12).get());
  ASSERT_TRUE(premultiplied);
  // The left corners read the picture's right edge and the right corners its left edge; v is
  // unchanged, so the picture is mirrored across only.
  constexpr SDL_FPoint kMirrored[4] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
  const struct {
    const char* name;
    float x, y, width, height;
    const SDL_FPoint* uv;
  } quads[] = {{"on whole pixels, scaled up", 31, 17, 32, 16, kUv},
               {"between pixels, scaled down", 40.5f, 20.5f, 16, 8, kUv},
               {"between pixels across", 12.5f, 60, 32, 16, kMirrored},
               {"cut off by the target", -6.5f, kHeight - 9.5f, 32, 16, kUv}};
  for (const auto& q : quads)
    for (const auto& look : kPremultipliedLooks) {
      SCOPED_TRACE(std::string(q.name) + ", blend " + std::to_string(int(look.blend)) + ", alpha " +
                   std::to_string(look.color.a));
      // The smallest box of whole pixels around the quad. Rounding down, not towards zero, matters
      // left of the target: -6.5 goes to -7, and the right edge 25.5 goes up to 26, so the copy is
      // 33 wide for a quad of 32.
      const int x = int(std::floor(q.x)), y = int(std::floor(q.y));
      const int width = int(std::ceil(q.x + q.width)) - x, height = int(std::ceil(q.y + q.height)) - y;
      auto corners = [&](float left, float top) {
        return std::array<SDL_FPoint, 4>{SDL_FPoint{left, top + q.height}, SDL_FPoint{left, top},
                                         SDL_FPoint{left + q.width, top},
                                         SDL_FPoint{left + q.width, top + q.height}};
      };
      // The same quad twice: where it lies in the target, and moved by whole pixels into the
      // copy's own box. The fraction is kept, as -6.5 less -7 leaves 0.5, so both are sampled at
      // the same points between texels.
      const auto inTarget = corners(q.x, q.y), inCopy = corners(q.x - float(x), q.y - float(y));
      // Sampling takes neither colour nor blend. They are applied when the copy is drawn, so one
      // copy can serve a spark whose colour or fading changes.
      auto copy = TurnedCopy::Sampled(*premultiplied, inCopy.data(), q.uv, width, height);
      ASSERT_TRUE(copy);
      EXPECT_EQ(copy->width, width);
      EXPECT_EQ(copy->height, height);
      auto quad = OffscreenTarget::Create(kWidth, kHeight), copied = OffscreenTarget::Create(kWidth, kHeight);
      ASSERT_TRUE(quad && copied);
      FillBackground(quad->Surface());
      FillBackground(copied->Surface());
      const SDL_Rect viewport{0, 0, kWidth, kHeight};
      ASSERT_TRUE(TurnedCopy::DrawPremultiplied(quad->Surface(), viewport, *premultiplied, inTarget.data(),
                                                q.uv, look.color, look.blend));
      // The box goes back to (x, y), the whole-pixel corner taken off above. Pixels of the box
      // outside the quad have to leave the target as it was, or the rows would differ at its
      // edges.
      ASSERT_TRUE(TurnedCopy::DrawPremultipliedUpright(copied->Surface(), viewport, *copy, x, y, look.color,
                                                       look.blend));
      EXPECT_EQ(render_test::RowsThatDiffer(quad->Surface(), copied->Surface()), 0) << "rows differ";
    }
  // A picture without texels gives a null result instead of an empty copy.
  const TurnedPicture empty;
  EXPECT_FALSE(TurnedCopy::Sampled(empty, kUv, kUv, 4, 4));
}

// Added or blended at half resolution, each sample of the quad drawn at half size onto nothing lands on a
// block of 2 x 2 pixels, with the arithmetic of the full-size draw.
TEST(TurnedCopy, AtHalfResolutionEachSampleLandsOnABlockOfTwoByTwo) {
  SurfacePtr picture = Picture();
  auto light = TurnedCopy::Premultiply(picture.get());
  ASSERT_TRUE(light);
  const SDL_FPoint corners[4] = {{4, 70}, {20, 6}, {110, 26}, {94, 90}};  // in the viewport, some outside it
  // An odd viewport at even offsets: its last column and row pair with nothing.
  const SDL_Rect viewport{10, 6, 101, 77};
  const SDL_Color tinted{255, 230, 200, 180}, white{255, 255, 255, 255};  // white leaves opaque texels opaque
  auto at = [](SDL_Surface* s, int x, int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
  };
  for (auto [blend, color] : {std::pair{SDL_BLENDMODE_ADD, tinted}, std::pair{SDL_BLENDMODE_BLEND, tinted},
                              std::pair{SDL_BLENDMODE_BLEND, white}}) {
    SCOPED_TRACE(blend == SDL_BLENDMODE_ADD ? "added" : color.a == 255 ? "blended as it is" : "blended");
    auto target = OffscreenTarget::Create(kWidth, kHeight);
    ASSERT_TRUE(target);
    SDL_Surface* screen = target->Surface();
    FillBackground(screen);
    // Near white, 240 + 32 would be 272 and must stop at 255. The alpha of 0x80 is not opaque, so
    // an add that changed the target's alpha would show.
    for (int y = 0; y < 20; ++y)  // some colours near white, which the add saturates
      for (int x = 0; x < kWidth; ++x)
        reinterpret_cast<Uint32*>(static_cast<Uint8*>(screen->pixels) + y * screen->pitch)[x] = 0x80F0F0F0;
    // The draw changes the target in place, and the expected values need the pixels from before
    // it.
    SurfacePtr before(SDL_ConvertSurface(screen, screen->format, 0), SDL_FreeSurface);
    // The 101 x 77 viewport needs 51 x 39 samples, rounded up for its odd sides. At 60 x 40 the
    // scratch is larger than that, so its pitch and size differ from those of the area used.
    SurfacePtr scratch(SDL_CreateRGBSurfaceWithFormat(0, 60, 40, 32, SDL_PIXELFORMAT_ARGB8888),
                       SDL_FreeSurface);
    SDL_FillRect(scratch.get(), nullptr, 0x12345678);  // what it held before is cleared, not drawn
    ASSERT_TRUE(TurnedCopy::DrawPremultipliedHalved(screen, viewport, *light, corners, kUv, color, blend,
                                                    scratch.get()));

    // What each block gets: the quad at half size drawn onto nothing.
    SurfacePtr samples(SDL_CreateRGBSurfaceWithFormat(0, 51, 39, 32, SDL_PIXELFORMAT_ARGB8888),
                       SDL_FreeSurface);
    // On transparent black, the drawn samples are just the picture's premultiplied contribution:
    // colour already weighted, with alpha saying how much of the screen it hides.
    SDL_FillRect(samples.get(), nullptr, 0);
    SDL_FPoint half[4];
    // Halving the corners but not the texture coordinates shows the same part of the picture at
    // half size. The corners are relative to the viewport, so sample (0, 0) belongs to the
    // viewport's first pixel and not to the target's.
    for (int i = 0; i < 4; ++i) half[i] = {corners[i].x / 2, corners[i].y / 2};
    ASSERT_TRUE(
        TurnedCopy::DrawPremultiplied(samples.get(), {0, 0, 51, 39}, *light, half, kUv, color, blend));
    int lit = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const Uint32 was = at(before.get(), x, y), is = at(screen, x, y);
        const int vx = x - viewport.x, vy = y - viewport.y;
        // Outside the viewport not one byte may change, and there is no sample to look up there
        // either.
        if (vx < 0 || vy < 0 || vx >= viewport.w || vy >= viewport.h) {
          ASSERT_EQ(is, was) << "outside the viewport at " << x << "," << y;
          continue;
        }
        // Columns 0 and 1 read sample 0, columns 2 and 3 sample 1, and so on. The last column,
        // 100, reads sample 50 alone, because its partner lies outside the viewport.
        const Uint32 sample = at(samples.get(), vx / 2, vy / 2);
        Uint32 expected = 0;
        if (blend == SDL_BLENDMODE_ADD) {
          expected = was & 0xFF000000u;  // the screen's alpha is kept
          for (int shift = 0; shift < 24; shift += 8)
            expected |= std::min(((was >> shift) & 0xFF) + ((sample >> shift) & 0xFF), 255u) << shift;
        } else {
          // What the sample leaves visible of the screen. A sample alpha of 255 keeps nothing and
          // replaces the pixel; 0 keeps 255 parts of 255 and leaves it as it was. The division
          // rounds down, and alpha goes through the same sum as the colours.
          const Uint32 keep = 255 - (sample >> 24);
          for (int shift = 0; shift < 32; shift += 8)
            expected |= (((sample >> shift) & 0xFF) + keep * ((was >> shift) & 0xFF) / 255) << shift;
        }
        ASSERT_EQ(is, expected) << "at " << x << "," << y;
        // Counts pixels with something to draw, so that the exact comparison above cannot pass
        // merely because all the samples were empty.
        lit += sample != 0;
      }
    EXPECT_GT(lit, 4000);

    // Blocks of the screen's grid only: a viewport at an odd pixel is left to the full resolution.
    EXPECT_FALSE(TurnedCopy::DrawPremultipliedHalved(screen, {11, 6, 100, 70}, *light, corners, kUv, color,
                                                     blend, scratch.get()));
    // One column short of the 51 samples the viewport needs: the draw is refused, not cut to fit.
    SurfacePtr small(SDL_CreateRGBSurfaceWithFormat(0, 50, 39, 32, SDL_PIXELFORMAT_ARGB8888),
                     SDL_FreeSurface);
    EXPECT_FALSE(TurnedCopy::DrawPremultipliedHalved(screen, viewport, *light, corners, kUv, color, blend,
                                                     small.get()));
  }
  auto target = OffscreenTarget::Create(kWidth, kHeight);
  SurfacePtr scratch(SDL_CreateRGBSurfaceWithFormat(0, 60, 40, 32, SDL_PIXELFORMAT_ARGB8888),
                     SDL_FreeSurface);
  EXPECT_FALSE(TurnedCopy::DrawPremultipliedHalved(target->Surface(), viewport, *light, corners, kUv, white,
                                                   SDL_BLENDMODE_NONE, scratch.get()))
      << "copying is left to the full resolution";
}

// A sharp picture copied upright at another size, or mirrored, gets the texels SDL's software renderer takes
// for the same copy, blended as SDL blends them: in a noisy picture, a texel taken from a neighbour shows.
TEST(TurnedCopy, AStretchedCopyTakesTheTexelsSdlTakes) {
  SurfacePtr picture(SDL_CreateRGBSurfaceWithFormat(0, 37, 29, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
  uint32_t seed = 12345;
  for (int y = 0; y < picture->h; ++y)
    for (int x = 0; x < picture->w; ++x)
      for (int c = 0; c < 4; ++c) {
        // A fixed start makes the noise the same in each run. The arithmetic is unsigned, so its
        // overflow wraps by definition, and the top byte is used because the low bits of such a
        // generator repeat after short periods.
        seed = seed * 1664525 + 1013904223;
        static_cast<Uint8*>(picture->pixels)[y * picture->pitch + 4 * x + c] = Uint8(seed >> 24);
      }
  const struct {
    const char* name;
    SDL_Rect src, dst;
    int flip;
    SDL_Color color;
    SDL_BlendMode blend;
  } cases[] = {
      {"grown", {0, 0, 37, 29}, {10, 8, 83, 61}, SDL_FLIP_NONE, {255, 255, 255, 255}, SDL_BLENDMODE_BLEND},
      {"a little larger",
       {0, 0, 16, 12},
       {42, 36, 22, 24},
       SDL_FLIP_NONE,
       {255, 255, 255, 153},
       SDL_BLENDMODE_BLEND},
      {"shrunk", {0, 0, 37, 29}, {3, 5, 23, 17}, SDL_FLIP_NONE, {255, 255, 255, 255}, SDL_BLENDMODE_BLEND},
      {"wider, lower",
       {0, 0, 37, 29},
       {20, 30, 101, 13},
       SDL_FLIP_NONE,
       {255, 255, 255, 255},
       SDL_BLENDMODE_BLEND},
      {"part, tinted and faded",
       {5, 3, 21, 19},
       {7, 9, 64, 44},
       SDL_FLIP_NONE,
       {200, 255, 120, 170},
       SDL_BLENDMODE_BLEND},
      {"added", {0, 0, 37, 29}, {40, 20, 50, 70}, SDL_FLIP_NONE, {255, 230, 255, 200}, SDL_BLENDMODE_ADD},
      {"added as it is",
       {0, 0, 37, 29},
       {40, 20, 50, 70},
       SDL_FLIP_NONE,
       {255, 255, 255, 255},
       SDL_BLENDMODE_ADD},
      {"one texel high",
       {0, 28, 37, 1},
       {5, 100, 70, 9},
       SDL_FLIP_NONE,
       {255, 255, 255, 255},
       SDL_BLENDMODE_BLEND},
      {"mirrored, grown",
       {0, 0, 37, 29},
       {10, 8, 83, 61},
       SDL_FLIP_HORIZONTAL,
       {255, 255, 255, 255},
       SDL_BLENDMODE_BLEND},
      {"mirrored, shrunk",
       {0, 0, 37, 29},
       {3, 5, 23, 17},
       SDL_FLIP_HORIZONTAL,
       {255, 255, 255, 255},
       SDL_BLENDMODE_BLEND},
      {"upside down, faded",
       {0, 0, 37, 29},
       {30, 12, 60, 40},
       SDL_FLIP_VERTICAL,
       {255, 255, 255, 150},
       SDL_BLENDMODE_BLEND},
      {"both ways, part",
       {4, 2, 30, 20},
       {15, 25, 77, 51},
       SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL,
       {255, 255, 255, 255},
       SDL_BLENDMODE_BLEND},
      {"mirrored at its own size",
       {0, 0, 37, 29},
       {50, 60, 37, 29},
       SDL_FLIP_HORIZONTAL,
       {255, 255, 255, 255},
       SDL_BLENDMODE_BLEND},
      {"grown past the left and top",
       {0, 0, 37, 29},
       {-30, -7, 83, 61},
       SDL_FLIP_NONE,
       {255, 255, 255, 255},
       SDL_BLENDMODE_BLEND},
      {"mirrored past the right, faded",
       {0, 0, 37, 29},
       {kWidth - 40, 30, 83, 61},
       SDL_FLIP_HORIZONTAL,
       {255, 255, 255, 170},
       SDL_BLENDMODE_BLEND},
      {"part, past the bottom",
       {4, 2, 30, 20},
       {15, kHeight - 20, 77, 51},
       SDL_FLIP_NONE,
       {255, 255, 255, 255},
       SDL_BLENDMODE_BLEND},
  };
  // One scratch serves all the cases, large and small, blended and added, so what one copy leaves
  // in it must not affect the next.
  TurnedCopy::Scratch scratch;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto sdl = OffscreenTarget::Create(kWidth, kHeight), ours = OffscreenTarget::Create(kWidth, kHeight);
    ASSERT_TRUE(sdl && ours);
    FillBackground(sdl->Surface());
    FillBackground(ours->Surface());
    // In the screen's own format, as the renderer uploads pictures (SDL steps differently between formats).
    SurfacePtr native(SDL_ConvertSurfaceFormat(picture.get(), SDL_PIXELFORMAT_ARGB8888, 0), SDL_FreeSurface);
    ASSERT_TRUE(native);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(sdl->Renderer(), native.get());
    ASSERT_TRUE(texture);
    SDL_SetTextureBlendMode(texture, c.blend);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    // SDL takes the tint and fade as state on the texture, whereas DrawStretched takes them as one
    // colour argument. Both sides must get the same four values.
    SDL_SetTextureColorMod(texture, c.color.r, c.color.g, c.color.b);
    SDL_SetTextureAlphaMod(texture, c.color.a);
    const SDL_FRect to{float(c.dst.x), float(c.dst.y), float(c.dst.w), float(c.dst.h)};
    // An angle of 0 leaves only the size and the mirroring to this call. The two flip bits can be
    // combined, which is why the table keeps them as an int and casts here.
    ASSERT_EQ(SDL_RenderCopyExF(sdl->Renderer(), texture, &c.src, &to, 0, nullptr, SDL_RendererFlip(c.flip)),
              0);
    SDL_RenderFlush(sdl->Renderer());
    SDL_DestroyTexture(texture);
    // Our side reads the RGBA32 picture directly, while SDL read the converted one, so a match
    // also shows that the channels are put in the target's order.
    ASSERT_TRUE(TurnedCopy::DrawStretched(ours->Surface(), {0, 0, kWidth, kHeight}, picture.get(), c.src,
                                          c.dst, c.flip, c.color, c.blend, scratch));
    // No tolerance this time: a single channel off by one counts as a difference. `worst` only
    // helps to tell a rounding error from a wrong texel when the test fails.
    int differ = 0, worst = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        Uint8 o[4], s[4];
        auto at = [&](SDL_Surface* surface, Uint8* rgba) {
          Uint32 p = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch)[x];
          SDL_GetRGBA(p, surface->format, &rgba[0], &rgba[1], &rgba[2], &rgba[3]);
        };
        at(ours->Surface(), o);
        at(sdl->Surface(), s);
        int d = 0;
        for (int k = 0; k < 4; ++k) d = std::max(d, std::abs(int(o[k]) - int(s[k])));
        worst = std::max(worst, d);
        if (d > 0) ++differ;
      }
    EXPECT_EQ(differ, 0) << "worst " << worst;
  }
}

// SDL's screen and ours, alike, over the same background, whose fourth bytes vary (in RGB888 as blends
// leave them there); and a software renderer drawing into SDL's, its viewport and clip (within the viewport;
// empty: none) set.
struct Screens {
  SurfacePtr sdl{nullptr, SDL_FreeSurface}, ours{nullptr, SDL_FreeSurface};
  // Declared after the surfaces, so that it is destroyed before them: members go in reverse order,
  // and the renderer draws into `sdl` and must not outlive it.
  std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> renderer{nullptr, SDL_DestroyRenderer};
  Screens(Uint32 format, const SDL_Rect& viewport, const SDL_Rect& clip) {
    sdl.reset(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, format));
    ours.reset(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, format));
    // A constructor cannot report failure here, so it returns early and leaves `renderer` null.
    // Tests check `renderer` alone, which covers the surfaces too.
    if (!sdl || !ours) return;
    for (SDL_Surface* screen : {sdl.get(), ours.get()}) {
      FillBackground(screen);
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
          auto* p = reinterpret_cast<Uint32*>(static_cast<Uint8*>(screen->pixels) + y * screen->pitch) + x;
          *p = (*p & 0x00FFFFFFu) | (Uint32((x * 7 + y * 3) & 0xFF) << 24);
        }
    }
    renderer.reset(SDL_CreateSoftwareRenderer(sdl.get()));
    if (!renderer) return;
    SDL_RenderSetViewport(renderer.get(), &viewport);
    // SDL takes the clip relative to the viewport, so it is passed on unchanged. Without one, the
    // viewport alone limits the drawing.
    if (clip.w > 0) SDL_RenderSetClipRect(renderer.get(), &clip);
  }
  // That clip in the screen's pixels, as our copies take it.
  static SDL_Rect ScreenClip(const SDL_Rect& viewport, const SDL_Rect& clip) {
    // An empty clip stands for the whole viewport, not for nothing. With the viewport at (20, 10),
    // the clip {30, 12, 25, 40} becomes {50, 22, 25, 40} on the screen.
    SDL_Rect out = clip.w > 0 ? clip : SDL_Rect{0, 0, viewport.w, viewport.h};
    out.x += viewport.x;
    out.y += viewport.y;
    return out;
  }
  // Pixels whose four bytes differ.
  int Apart() const {
    // Compares whole 32-bit words, so in RGB888 the fourth byte, which carries no colour, has to
    // match as well.
    int apart = 0;
    for (int y = 0; y < kHeight; ++y) {
      const auto* a =
          reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(sdl->pixels) + y * sdl->pitch);
      const auto* b =
          reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(ours->pixels) + y * ours->pitch);
      for (int x = 0; x < kWidth; ++x) apart += a[x] != b[x];
    }
    return apart;
  }
};

TEST(TurnedCopy, AnUprightCopyAtItsOwnSizeGivesTheBytesOfSdlsBlit) {
  // Every alpha there is, runs of transparent and opaque texels among them, over 37 columns: the eight-,
  // four- and one-at-a-time steps each meet all three.
  SurfacePtr picture(SDL_CreateRGBSurfaceWithFormat(0, 37, 29, 32, SDL_PIXELFORMAT_ARGB8888),
                     SDL_FreeSurface);
  uint32_t seed = 777;
  for (int y = 0; y < picture->h; ++y)
    for (int x = 0; x < picture->w; ++x) {
      seed = seed * 1664525 + 1013904223;
      // Rows repeat in fours: one transparent, one opaque, and two with random alphas. Long equal
      // runs and mixed neighbours therefore both reach each step width.
      const uint32_t alpha = y % 4 == 0 ? 0 : y % 4 == 1 ? 255 : seed >> 24;
      // Transparent texels have random colours too. A plain copy must carry those over, while a
      // blend must not let them through.
      reinterpret_cast<Uint32*>(static_cast<Uint8*>(picture->pixels) + y * picture->pitch)[x] =
          (alpha << 24) | ((seed >> 5) & 0xFFFFFF);
    }
  const struct {
    const char* name;
    Uint32 format;
    SDL_BlendMode blend;
    SDL_Rect src, viewport, clip;  // clip within the viewport; empty: none
    int x, y;                      // in the viewport
    // White and opaque by default, so the untinted cases can leave it out.
    SDL_Color color = {255, 255, 255, 255};
  } cases[] = {
      {"blended",
       SDL_PIXELFORMAT_ARGB8888,
       SDL_BLENDMODE_BLEND,
       {0, 0, 37, 29},
       {0, 0, kWidth, kHeight},
       {},
       9,
       7},
      {"copied",
       SDL_PIXELFORMAT_ARGB8888,
       SDL_BLENDMODE_NONE,
       {0, 0, 37, 29},
       {0, 0, kWidth, kHeight},
       {},
       9,
       7},
      {"blended into RGB888",
       SDL_PIXELFORMAT_RGB888,
       SDL_BLENDMODE_BLEND,
       {0, 0, 37, 29},
       {0, 0, kWidth, kHeight},
       {},
       30,
       40},
      {"copied into RGB888",
       SDL_PIXELFORMAT_RGB888,
       SDL_BLENDMODE_NONE,
       {0, 0, 37, 29},
       {0, 0, kWidth, kHeight},
       {},
       30,
       40},
      {"a part",
       SDL_PIXELFORMAT_ARGB8888,
       SDL_BLENDMODE_BLEND,
       {5, 3, 21, 19},
       {0, 0, kWidth, kHeight},
       {},
       50,
       60},
      {"over the left and top edges",
       SDL_PIXELFORMAT_ARGB8888,
       SDL_BLENDMODE_BLEND,
       {0, 0, 37, 29},
       {0, 0, kWidth, kHeight},
       {},
       -11,
       -6},
      {"over the right and bottom edges",
       SDL_PIXELFORMAT_ARGB8888,
       SDL_BLENDMODE_NONE,
       {0, 0, 37, 29},
       {0, 0, kWidth, kHeight},
       {},
       kWidth - 20,
       kHeight - 9},
      {"in a viewport, clipped",
       SDL_PIXELFORMAT_ARGB8888,
       SDL_BLENDMODE_BLEND,
       {0, 0, 37, 29},
       {20, 10, 100, 80},
       {30, 12, 25, 40},
       8,
       5},
      {"outside the clip",
       SDL_PIXELFORMAT_ARGB8888,
       SDL_BLENDMODE_BLEND,
       {0, 0, 37, 29},
       {20, 10, 100, 80},
       {60, 50, 20, 20},
       0,
       0},
      {"tinted",
       SDL_PIXELFORMAT_ARGB8888,
       SDL_BLENDMODE_BLEND,
       {0, 0, 37, 29},
       {0, 0, kWidth, kHeight},
       {},
       9,
       7,
       {255, 219, 51, 255}},
      {"faded",
       SDL_PIXELFORMAT_ARGB8888,
       SDL_BLENDMODE_BLEND,
       {0, 0, 37, 29},
       {0, 0, kWidth, kHeight},
       {},
       9,
       7,
       {255, 255, 255, 85}},
      {"tinted and faded into RGB888, clipped",
       SDL_PIXELFORMAT_RGB888,
       SDL_BLENDMODE_BLEND,
       {0, 0, 37, 29},
       {0, 0, kWidth, kHeight},
       {},
       -5,
       100,
       {90, 200, 30, 170}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Screens screens(c.format, c.viewport, c.clip);
    ASSERT_TRUE(screens.renderer);
    // A streaming texture in ARGB8888, the kind whose pixels CopyUpright accepts. The same texture
    // is used for both screens.
    SDL_Texture* texture = SDL_CreateTexture(screens.renderer.get(), SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STREAMING, picture->w, picture->h);
    ASSERT_TRUE(texture);
    ASSERT_EQ(SDL_UpdateTexture(texture, nullptr, picture->pixels, picture->pitch), 0);
    SDL_SetTextureBlendMode(texture, c.blend);
    SDL_SetTextureColorMod(texture, c.color.r, c.color.g, c.color.b);
    SDL_SetTextureAlphaMod(texture, c.color.a);
    const SDL_FRect to{float(c.x), float(c.y), float(c.src.w), float(c.src.h)};
    ASSERT_EQ(SDL_RenderCopyF(screens.renderer.get(), texture, &c.src, &to), 0);
    SDL_RenderFlush(screens.renderer.get());
    // CopyUpright takes its clip and position in screen pixels, hence the added viewport offset;
    // SDL was given the position inside the viewport. It also returns true for "outside the clip",
    // where the copy covers columns 20 to 56 and the clip begins at 80: nothing to draw is not a
    // refusal.
    EXPECT_TRUE(TurnedCopy::CopyUpright(screens.ours.get(), Screens::ScreenClip(c.viewport, c.clip), texture,
                                        c.src, c.viewport.x + c.x, c.viewport.y + c.y, c.blend, c.color));
    EXPECT_EQ(screens.Apart(), 0);
    SDL_DestroyTexture(texture);
  }
}

// Alphas of 1, 254 and 255 sit at the ends of the range, where an error in rounding or a shortcut
// for opaque colours would show. The rectangle past the edges must be cut to the screen without
// moving what remains.
TEST(TurnedCopy, AFilledRectangleGivesTheBytesOfSdlsFill) {
  const struct {
    const char* name;
    Uint32 format;
    SDL_BlendMode blend;
    SDL_Color color;
    SDL_Rect rect, viewport, clip;  // rect in the viewport, clip within it; empty clip: none
  } cases[] = {
      {"blended, half",
       SDL_PIXELFORMAT_ARGB8888,
       SDL_BLENDMODE_BLEND,
       {10, 200, 90, 128},
       {7, 9, 61, 37},
       {0, 0, kWidth, kHeight},
       {}},
      {"blended, nearly clear",
       SDL_PIXELFORMAT_ARGB8888,
       SDL_BLENDMODE_BLEND,
       {255, 255, 255, 1},
       {7, 9, 61, 37},
       {0, 0, kWidth, kHeight},
       {}},
      {"blended, nearly opaque",
       SDL_PIXELFORMAT_ARGB8888,
       SDL_BLENDMODE_BLEND,
       {0, 0, 0, 254},
       {7, 9, 61, 37},
       {0, 0, kWidth, kHeight},
       {}},
      {"blended, opaque",
       SDL_PIXELFORMAT_ARGB8888,
       SDL_BLENDMODE_BLEND,
       {33, 66, 99, 255},
       {7, 9, 61, 37},
       {0, 0, kWidth, kHeight},
       {}},
      {"blended into RGB888",
       SDL_PIXELFORMAT_RGB888,
       SDL_BLENDMODE_BLEND,
       {200, 10, 90, 77},
       {20, 5, 45, 50},
       {0, 0, kWidth, kHeight},
       {}},
      {"filled",
       SDL_PIXELFORMAT_ARGB8888,
       SDL_BLENDMODE_NONE,
       {10, 200, 90, 128},
       {7, 9, 61, 37},
       {0, 0, kWidth, kHeight},
       {}},
      {"filled into RGB888",
       SDL_PIXELFORMAT_RGB888,
       SDL_BLENDMODE_NONE,
       {10, 200, 90, 128},
       {7, 9, 61, 37},
       {0, 0, kWidth, kHeight},
       {}},
      {"past the edges",
       SDL_PIXELFORMAT_ARGB8888,
       SDL_BLENDMODE_BLEND,
       {10, 200, 90, 100},
       {-9, -4, 200, 30},
       {0, 0, kWidth, kHeight},
       {}},
      {"in a viewport, clipped",
       SDL_PIXELFORMAT_ARGB8888,
       SDL_BLENDMODE_BLEND,
       {90, 20, 200, 150},
       {3, 2, 90, 70},
       {20, 10, 100, 80},
       {30, 12, 25, 40}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Screens screens(c.format, c.viewport, c.clip);
    ASSERT_TRUE(screens.renderer);
    SDL_SetRenderDrawBlendMode(screens.renderer.get(), c.blend);
    // The draw colour's alpha is written as it is when the blend is NONE, and weighs the colour
    // when it is BLEND, so the same colour appears in the table with both.
    SDL_SetRenderDrawColor(screens.renderer.get(), c.color.r, c.color.g, c.color.b, c.color.a);
    const SDL_FRect to{float(c.rect.x), float(c.rect.y), float(c.rect.w), float(c.rect.h)};
    ASSERT_EQ(SDL_RenderFillRectF(screens.renderer.get(), &to), 0);
    SDL_RenderFlush(screens.renderer.get());
    // As with the copies, our fill works in screen pixels, so the viewport's corner is added to
    // the rectangle, and ScreenClip does the same for the clip.
    const SDL_Rect rect{c.viewport.x + c.rect.x, c.viewport.y + c.rect.y, c.rect.w, c.rect.h};
    EXPECT_TRUE(TurnedCopy::Fill(screens.ours.get(), Screens::ScreenClip(c.viewport, c.clip), rect, c.color,
                                 c.blend));
    EXPECT_EQ(screens.Apart(), 0);
  }
  SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface);
  // Only blending and plain filling are accepted; an added fill returns false.
  EXPECT_FALSE(TurnedCopy::Fill(target.get(), {0, 0, 8, 8}, {0, 0, 8, 8}, {1, 2, 3, 4}, SDL_BLENDMODE_ADD));
}

TEST(TurnedCopy, AnUprightCopyLeavesTexturesItCannotRead) {
  auto target = OffscreenTarget::Create(kWidth, kHeight);
  ASSERT_TRUE(target);
  const SDL_Rect whole{0, 0, kWidth, kHeight}, src{0, 0, 8, 8};
  // Three 8 x 8 textures: the first differs from the accepted kind in its access, the second in
  // its format, and the third is accepted, so its refusals below come from the other arguments.
  SDL_Texture* still =
      SDL_CreateTexture(target->Renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 8, 8);
  SDL_Texture* other =
      SDL_CreateTexture(target->Renderer(), SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, 8, 8);
  SDL_Texture* streaming =
      SDL_CreateTexture(target->Renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 8, 8);
  ASSERT_TRUE(still && other && streaming);
  EXPECT_FALSE(TurnedCopy::CopyUpright(target->Surface(), whole, still, src, 0, 0, SDL_BLENDMODE_BLEND));
  EXPECT_FALSE(TurnedCopy::CopyUpright(target->Surface(), whole, other, src, 0, 0, SDL_BLENDMODE_BLEND));
  EXPECT_FALSE(TurnedCopy::CopyUpright(target->Surface(), whole, streaming, src, 0, 0, SDL_BLENDMODE_ADD));
  // The source runs from 4 to 12 in a texture of 8 texels. A part that reaches outside the texture
  // is refused as a whole, not trimmed.
  EXPECT_FALSE(
      TurnedCopy::CopyUpright(target->Surface(), whole, streaming, {4, 4, 8, 8}, 0, 0, SDL_BLENDMODE_NONE));
  // Tinted without blending: left to SDL.
  EXPECT_FALSE(TurnedCopy::CopyUpright(target->Surface(), whole, streaming, src, 0, 0, SDL_BLENDMODE_NONE,
                                       {255, 0, 0, 255}));
  SDL_DestroyTexture(still);
  SDL_DestroyTexture(other);
  SDL_DestroyTexture(streaming);
}

}  // namespace
}  // namespace engine
