// The batch draws soft upright pictures (sparks, smoke) at half resolution from copies it samples once and
// keeps: each draw gives the bytes of drawing that picture there itself, whichever picture and place it
// kept a copy for before.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/GeometryBatch.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/RenderTestSupport.h"
#include "engine/render/TurnedCopy.h"

namespace engine {
namespace {

constexpr int kWidth = 160, kHeight = 120;
// Matches the corners of each quad by index: bottom left, top left, top right, bottom right.
// Changing one order without the other would turn or mirror the picture.
constexpr SDL_FPoint kUv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// Makes a pattern that differs by seed, so a copy kept for the wrong picture shows up in the
// bytes. For seed 1 at x 1, y 0, n is 110 and the pixel is 110, 2, 145, 74 after wrapping at 256.
// Every seventh column is fully transparent.
SurfacePtr Spark(int seed) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 20, 12, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + 4 * x;
      const int n = (x * 73 + y * 151 + seed * 37) % 256;
      p[0] = Uint8(n), p[1] = Uint8(n * 7), p[2] = Uint8(255 - n), p[3] = Uint8(x % 7 == 0 ? 0 : n * 3);
    }
  return s;
}

// The colour changes with x and y, so a picture blended at the wrong place gives other bytes. The
// largest values, 199 and 149, still fit a byte.
void FillBackground(SDL_Surface* s) {
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x)
      reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] =
          SDL_MapRGBA(s->format, Uint8(40 + x), Uint8(30 + y), 90, 255);
}

TEST(GeometryBatch, SoftUprightPicturesDrawTheirOwnBytesFromTheCopiesKept) {
  SurfacePtr sparks[2] = {Spark(1), Spark(2)};
  std::shared_ptr<TurnedPicture> premultiplied[2];
  for (int i = 0; i < 2; ++i) {
    premultiplied[i] = TurnedCopy::Premultiply(sparks[i].get());
    ASSERT_TRUE(premultiplied[i]);
    premultiplied[i]->soft = true;
  }
  // Both targets start from the same background and take the same draws in the same order, so they
  // can be compared after each one.
  auto drawn = OffscreenTarget::Create(kWidth, kHeight), expected = OffscreenTarget::Create(kWidth, kHeight);
  ASSERT_TRUE(drawn && expected);
  FillBackground(drawn->Surface());
  FillBackground(expected->Surface());
  SDL_Texture* textures[2] = {SDL_CreateTextureFromSurface(drawn->Renderer(), sparks[0].get()),
                              SDL_CreateTextureFromSurface(drawn->Renderer(), sparks[1].get())};
  ASSERT_TRUE(textures[0] && textures[1]);
  GeometryBatch batch;
  batch.SetRenderer(drawn->Renderer());
  batch.SetTargetPixels(drawn->Surface());
  SurfacePtr scratch(SDL_CreateRGBSurfaceWithFormat(0, kWidth / 2, kHeight / 2, 32, SDL_PIXELFORMAT_ARGB8888),
                     SDL_FreeSurface);
  // Both pictures at one place, then the first again, elsewhere at the same place between half pixels,
  // and at another, fading, added, and cut off by the target's side.
  const struct {
    // Each picture is drawn 32 x 16. An odd place such as 71, 11 falls at 35.5, 5.5 in half
    // resolution, between its pixels. The last row starts at 143 and would reach 175, so 15
    // columns are cut off at 160.
    int picture;
    float x, y;
    SDL_Color color;
    SDL_BlendMode blend;
  } draws[] = {{0, 30, 20, {255, 255, 255, 255}, SDL_BLENDMODE_BLEND},
               {1, 30, 20, {255, 255, 255, 255}, SDL_BLENDMODE_BLEND},
               {0, 70, 54, {255, 255, 255, 255}, SDL_BLENDMODE_BLEND},
               {0, 71, 11, {255, 200, 90, 140}, SDL_BLENDMODE_BLEND},
               {1, 101, 61, {230, 255, 200, 170}, SDL_BLENDMODE_ADD},
               {1, kWidth - 17, 91, {255, 255, 255, 255}, SDL_BLENDMODE_BLEND}};
  for (const auto& d : draws) {
    SCOPED_TRACE("picture " + std::to_string(d.picture) + " at " + std::to_string(int(d.x)) + "," +
                 std::to_string(int(d.y)));
    const SDL_FPoint corners[4] = {{d.x, d.y + 16}, {d.x, d.y}, {d.x + 32, d.y}, {d.x + 32, d.y + 16}};
    EXPECT_TRUE(batch.AddQuad(textures[d.picture], d.blend, corners, kUv, d.color, nullptr,
                              premultiplied[d.picture].get(), true));
    // The quad has to be flushed before the surfaces are compared, or the batch may still be
    // holding it.
    batch.Flush();
    ASSERT_TRUE(TurnedCopy::DrawPremultipliedHalved(expected->Surface(), {0, 0, kWidth, kHeight},
                                                    *premultiplied[d.picture], corners, kUv, d.color, d.blend,
                                                    scratch.get()));
    EXPECT_EQ(render_test::RowsThatDiffer(drawn->Surface(), expected->Surface()), 0) << "rows differ";
  }
  // The batch lets go of the renderer before the textures it was given are destroyed, and they go
  // while the target that owns the renderer is still there.
  batch.SetRenderer(nullptr);
  for (SDL_Texture* texture : textures) SDL_DestroyTexture(texture);
}

}  // namespace
}  // namespace engine
