// The fever light alone on the offscreen (software) renderer: its 1024-pixel picture turned 30° across a
// square of 1700 pixels at 1080 x 1920 (850 at 540 x 960), added at 60% opacity, as the play draws it;
// through TurnedCopy into the target's pixels, and through SDL_RenderGeometry (in the pieces that its
// filler needs) for comparison; and at half the screen's resolution, as the play adds it.
// BM_GlyphSizedCopy: a picture the size of a glyph of the play's labels copied upright at its own size, as
// labels are drawn, faded or not, each copy somewhere else on the screen, whose rows are then no longer in
// the caches, as in a frame. BM_GlowBlendedHalved and BM_SparkAddedHalved: the soft pictures that fill the
// play's busiest frames.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "content/Content.h"
#include "engine/core/Runtime.h"
#include "engine/render/GeometryBatch.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TurnedCopy.h"
#include "engine/world/PictureDecoder.h"
#include "engine/world/SpriteLibrary.h"

namespace {

struct Light {
  engine::Runtime rt;
  std::unique_ptr<engine::OffscreenTarget> target;
  std::shared_ptr<engine::Texture> picture;
  SDL_FPoint corners[4];
  const SDL_FPoint uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
  const SDL_Color color{255, 255, 255, 153};

  explicit Light(int width, float degrees = 30) {
    content::RegisterContent(rt);
    auto sprite = rt.Service<engine::SpriteLibrary>().Get("fever_light");
    picture = sprite ? sprite->texture : nullptr;
    // Sprites come without pixels; the game decodes them ahead of drawing, the benchmark here.
    if (picture && !engine::PictureDecoder::DecodeNow(picture->file, *picture)) picture = nullptr;
    target = engine::OffscreenTarget::Create(width, width * 16 / 9);
    const float half = 0.5f * 1700 * float(width) / 1080, angle = degrees * 3.14159265f / 180;
    const float cx = 0.5f * float(width), cy = 0.5f * float(width * 16 / 9) - 150 * float(width) / 1080;
    const float c = std::cos(angle), s = std::sin(angle);
    const float local[4][2] = {{-half, half}, {-half, -half}, {half, -half}, {half, half}};
    for (int i = 0; i < 4; ++i)
      corners[i] = {cx + c * local[i][0] - s * local[i][1], cy + s * local[i][0] + c * local[i][1]};
    SDL_FillRect(target->Surface(), nullptr, SDL_MapRGB(target->Surface()->format, 90, 60, 40));
  }
  bool Ready() const { return picture && picture->Surface() && target; }
};

void BM_FeverLightTurnedCopy(benchmark::State& state) {
  Light light(static_cast<int>(state.range(0)));
  if (!light.Ready()) return state.SkipWithError("no fever light picture");
  const SDL_Rect viewport{0, 0, light.target->Width(), light.target->Height()};
  for (auto _ : state)
    engine::TurnedCopy::Draw(light.target->Surface(), viewport, light.picture->Surface(), light.corners,
                             light.uv, light.color, SDL_BLENDMODE_ADD);
}
BENCHMARK(BM_FeverLightTurnedCopy)->Arg(1080)->Arg(540)->Unit(benchmark::kMillisecond);

void BM_FeverLightPremultiplied(benchmark::State& state) {
  Light light(static_cast<int>(state.range(0)), float(state.range(1)));
  if (!light.Ready()) return state.SkipWithError("no fever light picture");
  auto premultiplied = engine::TurnedCopy::Premultiply(light.picture->Surface());
  const SDL_Rect viewport{0, 0, light.target->Width(), light.target->Height()};
  for (auto _ : state)
    engine::TurnedCopy::DrawPremultiplied(light.target->Surface(), viewport, *premultiplied, light.corners,
                                          light.uv, light.color, SDL_BLENDMODE_ADD);
}
BENCHMARK(BM_FeverLightPremultiplied)
    ->ArgsProduct({{1080, 540}, {0, 30, 60, 90}})
    ->Unit(benchmark::kMillisecond);

void BM_FeverLightPremultipliedHalf(benchmark::State& state) {
  Light light(static_cast<int>(state.range(0)));
  if (!light.Ready()) return state.SkipWithError("no fever light picture");
  SDL_Surface* half = SDL_CreateRGBSurfaceWithFormat(0, 512, 512, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_SetSurfaceBlendMode(light.picture->Surface(), SDL_BLENDMODE_NONE);
  SDL_BlitScaled(light.picture->Surface(), nullptr, half, nullptr);
  auto premultiplied = engine::TurnedCopy::Premultiply(half);
  SDL_FreeSurface(half);
  const SDL_Rect viewport{0, 0, light.target->Width(), light.target->Height()};
  for (auto _ : state)
    engine::TurnedCopy::DrawPremultiplied(light.target->Surface(), viewport, *premultiplied, light.corners,
                                          light.uv, light.color, SDL_BLENDMODE_ADD);
}
BENCHMARK(BM_FeverLightPremultipliedHalf)->Arg(1080)->Arg(540)->Unit(benchmark::kMillisecond);

// As the play draws it now: from the copy the play prepares for the screen, added at half its resolution.
void BM_FeverLightAddedHalved(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  Light light(width, float(state.range(1)));
  if (!light.Ready()) return state.SkipWithError("no fever light picture");
  light.picture->soft = true;
  const float scale = 1700 * float(width) / 1080 / float(light.picture->width);
  auto premultiplied = engine::TurnedCopy::Premultiply(
      light.picture->Surface(), engine::TextureCache::TurnedHalvingsFor(*light.picture, scale));
  const SDL_Rect viewport{0, 0, light.target->Width(), light.target->Height()};
  SDL_Surface* scratch = SDL_CreateRGBSurfaceWithFormat(0, (viewport.w + 1) / 2, (viewport.h + 1) / 2, 32,
                                                        SDL_PIXELFORMAT_ARGB8888);
  for (auto _ : state)
    engine::TurnedCopy::DrawPremultipliedHalved(light.target->Surface(), viewport, *premultiplied,
                                                light.corners, light.uv, light.color, SDL_BLENDMODE_ADD,
                                                scratch);
  SDL_FreeSurface(scratch);
}
BENCHMARK(BM_FeverLightAddedHalved)->ArgsProduct({{1080, 540}, {30, 60}})->Unit(benchmark::kMillisecond);

// A soft picture of the play made ready to be drawn at half resolution onto a 1080 x 1920 screen, with the
// scratch that takes its samples.
struct SoftPicture {
  engine::Runtime rt;
  std::unique_ptr<engine::OffscreenTarget> target = engine::OffscreenTarget::Create(1080, 1920);
  std::shared_ptr<engine::TurnedPicture> premultiplied;
  SDL_Surface* scratch = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
  const SDL_Rect viewport{0, 0, 1080, 1920};
  const SDL_FPoint uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};

  SoftPicture(const char* name, int halvings) {
    content::RegisterContent(rt);
    auto sprite = rt.Service<engine::SpriteLibrary>().Get(name);
    std::shared_ptr<engine::Texture> picture = sprite ? sprite->texture : nullptr;
    if (!picture || !engine::PictureDecoder::DecodeNow(picture->file, *picture)) return;
    premultiplied = engine::TurnedCopy::Premultiply(picture->Surface(), halvings);
    if (premultiplied) premultiplied->soft = true;
    if (target) SDL_FillRect(target->Surface(), nullptr, SDL_MapRGB(target->Surface()->format, 90, 60, 40));
  }
  ~SoftPicture() { SDL_FreeSurface(scratch); }
  bool Ready() const { return target && premultiplied && scratch; }
  void Draw(const SDL_FPoint corners[4], SDL_Color color, SDL_BlendMode blend) {
    engine::TurnedCopy::DrawPremultipliedHalved(target->Surface(), viewport, *premultiplied, corners, uv,
                                                color, blend, scratch);
  }
};

// A unit's glow as the play blends it: the 512-pixel flash, halved once, across 460 pixels, at half the
// screen's resolution; warm, and with the caches emptied first (in a play it costs about what that costs).
void BM_GlowBlendedHalved(benchmark::State& state) {
  SoftPicture glow("flash", 1);
  if (!glow.Ready()) return state.SkipWithError("no flash picture");
  const SDL_FPoint corners[4] = {{50, 1828}, {50, 1368}, {510, 1368}, {510, 1828}};
  // With 1, the caches are emptied before each copy, as a frame's other drawing leaves them.
  std::vector<char> elsewhere(state.range(0) ? 64 << 20 : 0);
  for (auto _ : state) {
    if (!elsewhere.empty()) {
      state.PauseTiming();
      for (std::size_t i = 0; i < elsewhere.size(); i += 64) elsewhere[i] = char(elsewhere[i] + 1);
      state.ResumeTiming();
    }
    glow.Draw(corners, {255, 242, 153, 222}, SDL_BLENDMODE_BLEND);
  }
}
BENCHMARK(BM_GlowBlendedHalved)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A spark of a burst as the play adds it: a 64-pixel picture halved twice, 30 pixels across, at half the
// screen's resolution, each somewhere else on the screen (state.range(0) 1) or in the same place (0).
void BM_SparkAddedHalved(benchmark::State& state) {
  SoftPicture spark("effect_tama", 2);
  if (!spark.Ready()) return state.SkipWithError("no spark picture");
  int at = 0;
  for (auto _ : state) {
    const float x = state.range(0) ? float(40 + (at * 37) % 900) : 400,
                y = state.range(0) ? float(200 + (at * 53) % 1400) : 900;
    ++at;
    const SDL_FPoint corners[4] = {{x, y + 30}, {x, y}, {x + 30, y}, {x + 30, y + 30}};
    spark.Draw(corners, {255, 255, 255, 145}, SDL_BLENDMODE_ADD);
  }
}
BENCHMARK(BM_SparkAddedHalved)->Arg(0)->Arg(1);

// A puff of a five-piece join's smoke as the play blends it: the 64-pixel picture 120 pixels across,
// faded, at half the screen's resolution, each somewhere else on the screen; sampled from the picture at
// every draw (state.range(0) 0), or copied from the samples the batch keeps for that size (1).
void BM_SmokeBlendedHalved(benchmark::State& state) {
  SoftPicture smoke("effect_smoke", 0);
  if (!smoke.Ready()) return state.SkipWithError("no smoke picture");
  const SDL_FPoint inCopy[4] = {{0, 60}, {0, 0}, {60, 0}, {60, 60}};
  std::shared_ptr<engine::TurnedPicture> samples =
      engine::TurnedCopy::Sampled(*smoke.premultiplied, inCopy, smoke.uv, 60, 60);
  const SDL_FPoint whole[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
  int at = 0;
  for (auto _ : state) {
    const float x = float(40 + (at * 74) % 900), y = float(200 + (at * 106) % 1400);
    ++at;
    const SDL_FPoint corners[4] = {{x, y + 120}, {x, y}, {x + 120, y}, {x + 120, y + 120}};
    if (state.range(0))
      engine::TurnedCopy::DrawPremultipliedHalved(smoke.target->Surface(), smoke.viewport, *samples, corners,
                                                  whole, {255, 255, 255, 160}, SDL_BLENDMODE_BLEND,
                                                  smoke.scratch);
    else
      smoke.Draw(corners, {255, 255, 255, 160}, SDL_BLENDMODE_BLEND);
  }
}
BENCHMARK(BM_SmokeBlendedHalved)->Arg(0)->Arg(1);

void BM_PremultiplyTheLight(benchmark::State& state) {
  Light light(540);
  if (!light.Ready()) return state.SkipWithError("no fever light picture");
  for (auto _ : state) benchmark::DoNotOptimize(engine::TurnedCopy::Premultiply(light.picture->Surface()));
}
BENCHMARK(BM_PremultiplyTheLight)->Unit(benchmark::kMillisecond);

void BM_FeverLightSdlGeometry(benchmark::State& state) {
  Light light(static_cast<int>(state.range(0)));
  if (!light.Ready()) return state.SkipWithError("no fever light picture");
  engine::TextureCache textures;
  textures.SetRenderer(light.target->Renderer());
  engine::GeometryBatch batch;
  batch.SetRenderer(light.target->Renderer());
  SDL_Texture* texture = textures.Get(light.picture);
  for (auto _ : state) {
    batch.AddQuad(texture, SDL_BLENDMODE_ADD, light.corners, light.uv, light.color);
    batch.Flush();
    SDL_RenderFlush(light.target->Renderer());
  }
  batch.SetRenderer(nullptr);
  textures.Clear();
}
BENCHMARK(BM_FeverLightSdlGeometry)->Arg(1080)->Arg(540)->Unit(benchmark::kMillisecond);

// state.range(0): the glyph's width (its height a half more); state.range(1): its opacity; state.range(2):
// how it is drawn.
void BM_GlyphSizedCopy(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = w * 3 / 2;
  SDL_Surface* glyph = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  auto target = engine::OffscreenTarget::Create(1080, 1920);
  if (!glyph || !target) return state.SkipWithError(SDL_GetError());
  // A ring of ink with soft edges, as a rasterized glyph has.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float dx = (x + 0.5f) / float(w) - 0.5f, dy = (y + 0.5f) / float(h) - 0.5f;
      const float ring = std::abs(std::sqrt(dx * dx + dy * dy) - 0.32f);
      const auto alpha = static_cast<Uint8>(std::clamp(1.0f - ring * 12, 0.0f, 1.0f) * 255);
      static_cast<Uint32*>(glyph->pixels)[y * (glyph->pitch / 4) + x] =
          SDL_MapRGBA(glyph->format, 255, 255, 255, alpha);
    }
  auto premultiplied = engine::TurnedCopy::Premultiply(glyph);
  SDL_FillRect(target->Surface(), nullptr, SDL_MapRGB(target->Surface()->format, 90, 60, 40));
  const SDL_Rect viewport{0, 0, 1080, 1920};
  const SDL_FPoint uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
  const SDL_Color color{255, 230, 80, static_cast<Uint8>(state.range(1))};
  int at = 0;
  for (auto _ : state) {
    const float x = float(40 + (at * 37) % 900), y = float(200 + (at * 53) % 1400);
    ++at;
    const SDL_FPoint corners[4] = {
        {x, y + float(h)}, {x, y}, {x + float(w), y}, {x + float(w), y + float(h)}};
    if (state.range(2))
      engine::TurnedCopy::DrawPremultipliedUpright(target->Surface(), viewport, *premultiplied, int(x),
                                                   int(y), color, SDL_BLENDMODE_BLEND);
    else
      engine::TurnedCopy::DrawPremultiplied(target->Surface(), viewport, *premultiplied, corners, uv, color,
                                            SDL_BLENDMODE_BLEND);
  }
  state.SetItemsProcessed(state.iterations());
  SDL_FreeSurface(glyph);
}
// The third argument: 0 through the walk of a quad's rows, 1 as text draws it (upright at its own size).
BENCHMARK(BM_GlyphSizedCopy)->ArgsProduct({{21, 43, 61}, {255, 160}, {0, 1}});

}  // namespace
