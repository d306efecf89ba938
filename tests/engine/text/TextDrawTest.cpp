/*
 * Draws laid-out text into memory and reads the pixels back to check place, colour, clipping,
 * rotation and scale. The fixture holds a surface, a software renderer on it and a drawer; a test
 * lays out markup at font size 40, draws it, and measures the lit pixels by count, extent and
 * centroid. Expected places come from the layout's own boxes, not from fixed numbers. SDL may
 * queue its drawing, so the renderer has to be flushed before pixels are read, which the measuring
 * helper does itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <ostream>
#include <utility>

#include "engine/text/TextDraw.h"

namespace engine {
namespace {

FontLibrary& Fonts() {
  static FontLibrary fonts;
  return fonts;
}

struct Ink {
  int count = 0;
  float centreX = 0;
  float centreY = 0;
  // The extents start inverted and far beyond the 400-pixel surface, so the first lit pixel sets
  // all four. With nothing lit, Width gives -1048576, so count has to be checked before the
  // extents are used.
  int left = 1 << 20;
  int top = 1 << 20;
  int right = -1;
  int bottom = -1;
  float Width() const { return static_cast<float>(right - left + 1); }
  float Height() const { return static_cast<float>(bottom - top + 1); }
};

// Headless: a software renderer on a plain surface, cleared to black.
class TextDrawTest : public testing::Test {
 protected:
  static constexpr int kSize = 400;

  void SetUp() override {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface_, nullptr) << SDL_GetError();
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    draw_ = std::make_unique<TextDraw>(Fonts(), renderer_);
  }

  void TearDown() override {
    // The drawer goes while its renderer still exists, and the renderer before the surface it
    // draws into. The null checks cover a SetUp that stopped at an assertion, since TearDown runs
    // even then.
    draw_.reset();
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
  }

  static TextLayout::Result Lay(const char* markup) {
    TextLayout::Options options;
    options.fontSize = 40;
    return TextLayout(Fonts()).Layout(RichText::Parse(markup), options);
  }

  // Call after SDL_RenderFlush.
  SDL_Color Pixel(int x, int y) {
    // The pitch is in bytes and may be larger than the row's pixels, so the step down is taken on
    // a byte pointer.
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
    SDL_Color c;
    SDL_GetRGBA(reinterpret_cast<const uint32_t*>(row)[x], surface_->format, &c.r, &c.g, &c.b, &c.a);
    return c;
  }

  // Pixels brighter than the threshold in any channel, with their centroid and extent.
  Ink Lit(int threshold = 100) {
    SDL_RenderFlush(renderer_);
    Ink ink;
    double sumX = 0;
    double sumY = 0;
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        const SDL_Color c = Pixel(x, y);
        if (std::max({c.r, c.g, c.b}) <= threshold) continue;
        ++ink.count;
        // A pixel counts at its centre: columns 10 to 19 average 15, the middle of the span from
        // 10 to 20 in layout coordinates.
        sumX += x + 0.5;
        sumY += y + 0.5;
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
        ink.top = std::min(ink.top, y);
        ink.bottom = std::max(ink.bottom, y);
      }
    }
    if (ink.count > 0) {
      ink.centreX = static_cast<float>(sumX / ink.count);
      ink.centreY = static_cast<float>(sumY / ink.count);
    }
    return ink;
  }

  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<TextDraw> draw_;
};

struct ColourCase {
  SDL_Color colour;
  SDL_Color expected;  // inside the glyph, over black
};

class TextDrawColour : public TextDrawTest, public testing::WithParamInterface<ColourCase> {};

TEST_P(TextDrawColour, GlyphPixelsFillItsBoxInTheColour) {
  const TextLayout::Result text = Lay("■");
  ASSERT_EQ(text.glyphs.size(), 1u);
  const TextLayout::Rect box = text.glyphs[0].box;
  TextDraw::Params params;
  params.color = GetParam().colour;
  draw_->Draw(text, 50, 30, params);

  const Ink ink = Lit(10);
  ASSERT_GT(ink.count, 0);
  EXPECT_GE(ink.left, 50 + box.x - 1);
  EXPECT_LE(ink.right, 50 + box.x + box.width);
  EXPECT_GE(ink.top, 30 + box.y - 1);
  EXPECT_LE(ink.bottom, 30 + box.y + box.height);
  EXPECT_GT(ink.count, 0.8 * box.width * box.height);

  const SDL_Color inside =
      Pixel(static_cast<int>(50 + box.x + box.width / 2), static_cast<int>(30 + box.y + box.height / 2));
  const SDL_Color want = GetParam().expected;
  EXPECT_NEAR(inside.r, want.r, 2);
  EXPECT_NEAR(inside.g, want.g, 2);
  EXPECT_NEAR(inside.b, want.b, 2);
}

// Over black, half alpha scales each channel by 128/255: 200 becomes about 100, and 255 becomes
// 128.
INSTANTIATE_TEST_SUITE_P(OpaqueAndHalf, TextDrawColour,
                         testing::Values(ColourCase{{255, 64, 0, 255}, {255, 64, 0, 255}},
                                         ColourCase{{0, 200, 255, 128}, {0, 100, 128, 255}}));

// Into the screen's known pixels, upright glyphs are copied by our own filler: the same pixels as SDL's
// blitter draws, whatever the colour, and a glyph half outside the viewport is cut at its edge.
TEST_F(TextDrawTest, GlyphsCopiedIntoKnownPixelsLookAsSdlDrawsThem) {
  const TextLayout::Result text = Lay("Sushi 寿司 15,000p");
  SDL_Surface* sdl = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdlRenderer = SDL_CreateSoftwareRenderer(sdl);
  ASSERT_NE(sdlRenderer, nullptr);
  auto sdlDraw = std::make_unique<TextDraw>(Fonts(), sdlRenderer);
  // Only the fixture's drawer is given the target pixels; sdlDraw goes without them and supplies
  // the reference picture.
  draw_->SetTargetPixels(surface_);
  const SDL_Rect viewport{0, 0, 300, kSize};  // the right of the text falls outside
  int y = 10;
  for (SDL_Color colour :
       {SDL_Color{255, 255, 255, 255}, SDL_Color{255, 210, 40, 255}, SDL_Color{255, 120, 60, 90}}) {
    TextDraw::Params params;
    params.color = colour;
    for (SDL_Renderer* r : {renderer_, sdlRenderer}) {
      SDL_RenderSetViewport(r, &viewport);
      SDL_SetRenderDrawColor(r, 40, 90, 160, 255);
      // Each band is 60 high and y moves on by 70, so the bands cover rows 5 to 64, 75 to 134 and
      // 145 to 204 without touching one another.
      SDL_Rect band{0, y - 5, 300, 60};
      SDL_RenderFillRect(r, &band);  // what SDL has queued lands under the text
      (r == renderer_ ? *draw_ : *sdlDraw).Draw(text, 20, float(y), params);
      SDL_RenderFlush(r);
    }
    y += 70;
  }
  int inked = 0, apart = 0;
  for (int py = 0; py < kSize; ++py)
    for (int px = 0; px < kSize; ++px) {
      const auto* a = reinterpret_cast<const uint8_t*>(static_cast<const uint8_t*>(surface_->pixels) +
                                                       py * surface_->pitch + px * 4);
      const auto* b = reinterpret_cast<const uint8_t*>(static_cast<const uint8_t*>(sdl->pixels) +
                                                       py * sdl->pitch + px * 4);
      int worst = 0;
      // On a little-endian machine the bytes run blue, green, red, alpha, so this compares the
      // colour and leaves alpha out. A difference of up to 2 is accepted. Below, a[0] is blue,
      // which is 160 in the band.
      for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(a[c]) - int(b[c])));
      apart += worst > 2;
      inked += a[0] != 160 && a[0] != 0;  // neither the band nor black
      ASSERT_FALSE(px >= 300 && (a[0] | a[1] | a[2]) != 0) << "outside the viewport at " << px << "," << py;
    }
  EXPECT_GT(inked, 3000);
  EXPECT_EQ(apart, 0);
  sdlDraw.reset();
  SDL_DestroyRenderer(sdlRenderer);
  SDL_FreeSurface(sdl);
}

// A label flung far past the screen, or given no place at all, draws nothing and stops nothing.
TEST_F(TextDrawTest, TextFarAwayOrNowhereDrawsNothing) {
  const TextLayout::Result text = Lay("15,000p");
  draw_->SetTargetPixels(surface_);
  const float far = 1e30f, nowhere = std::numeric_limits<float>::quiet_NaN(),
              endless = std::numeric_limits<float>::infinity();
  // Converting NaN, infinity or 1e30 to an int is undefined in C++, so the drawer has to turn such
  // places away before it computes any pixel position from them.
  for (auto [x, y] : {std::pair{far, 10.0f}, std::pair{-far, 10.0f}, std::pair{10.0f, far},
                      std::pair{nowhere, 10.0f}, std::pair{10.0f, nowhere}, std::pair{endless, -endless}})
    draw_->Draw(text, x, y, TextDraw::Params{});
  // With a threshold of 0 any pixel that is not pure black counts, so even one faint stray pixel
  // fails the test.
  EXPECT_EQ(Lit(0).count, 0);
  draw_->Draw(text, 20, 20, TextDraw::Params{});
  EXPECT_GT(Lit().count, 100);  // and in its place it shows
}

struct TurnCase {
  float rotation;
  float scale;
  friend std::ostream& operator<<(std::ostream& os, const TurnCase& c) {
    return os << c.rotation << " deg x" << c.scale;
  }
};

class TextDrawTurn : public TextDrawTest, public testing::WithParamInterface<TurnCase> {};

TEST_P(TextDrawTurn, LabelTurnsAndScalesAboutItsPivot) {
  const TextLayout::Result text = Lay("■■■");
  const TextLayout::Rect ink = text.bounds;
  // Pivot at the left middle of the ink: at 90 degrees the squares stand above it.
  const SDL_FPoint pivot{ink.x, ink.y + ink.height / 2};
  const float originX = 200;
  const float originY = 200;
  TextDraw::Params params;
  params.rotation = GetParam().rotation;
  params.scale = GetParam().scale;
  params.pivot = pivot;
  draw_->Draw(text, originX, originY, params);

  const float radians = params.rotation * std::numbers::pi_v<float> / 180;
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  // Positive angles turn counter-clockwise on a screen whose y grows downwards. At 90 degrees c is
  // 0 and s is 1, so an offset of (60, 0) from the pivot lands at (0, -60), straight above it. The
  // pivot lies at mid-height, so dy is 0.
  const float dx = (ink.x + ink.width / 2 - pivot.x) * params.scale;
  const float dy = (ink.y + ink.height / 2 - pivot.y) * params.scale;
  const Ink lit = Lit();
  ASSERT_GT(lit.count, 0);
  EXPECT_NEAR(lit.centreX, originX + pivot.x + dx * c + dy * s, 1.5);
  EXPECT_NEAR(lit.centreY, originY + pivot.y - dx * s + dy * c, 1.5);
  // These are the extents of the upright box around a turned rectangle. Ink of 120 by 40 at 30
  // degrees and scale 1.5 spans 1.5 * (0.866 * 120 + 0.5 * 40), about 186, and is about 142 high.
  const float width = params.scale * (std::abs(c) * ink.width + std::abs(s) * ink.height);
  const float height = params.scale * (std::abs(s) * ink.width + std::abs(c) * ink.height);
  EXPECT_NEAR(lit.Width(), width, 3);
  EXPECT_NEAR(lit.Height(), height, 3);
}

INSTANTIATE_TEST_SUITE_P(Angles, TextDrawTurn,
                         testing::Values(TurnCase{0, 1}, TurnCase{90, 1}, TurnCase{180, 1}, TurnCase{-90, 1},
                                         TurnCase{30, 1.5f}, TurnCase{0, 0.5f}));

TEST_F(TextDrawTest, RotatedLongVowelMarkIsDrawnUprightInPlace) {
  const TextLayout::Result flat = Lay("ー");
  const TextLayout::Result upright = Lay("<rotate=-90>ー</rotate>");
  draw_->Draw(upright, 100, 100);
  const Ink ink = Lit();
  // The flat mark is laid out but not drawn; its box gives the expected place. The tag turns the
  // glyph about its own middle, so the flat width becomes the height of the ink while the centre
  // stays where it was.
  const TextLayout::Rect box = flat.glyphs[0].box;
  ASSERT_GT(ink.count, 0);
  EXPECT_GT(ink.Height(), 3 * ink.Width());
  EXPECT_NEAR(ink.Height(), box.width, 2);
  EXPECT_NEAR(ink.centreX, 100 + box.x + box.width / 2, 1);
  EXPECT_NEAR(ink.centreY, 100 + box.y + box.height / 2, 1);
}

}  // namespace
}  // namespace engine
