// A sushi moving between lanes, at a size that changes every frame: its 140 x 110 picture stretched to
// 203 x 160 pixels (a lane at 1080 x 1920) or shrunk to 98 x 77 (at 540 x 960), mirrored or not, blended
// at full opacity into the software screen. By our filler with SDL's linear steps, and by SDL's own
// renderer for comparison. Arguments: the flip, and the width drawn.
// BM_MakeStretchedCopy: the stretched copy the texture cache keeps of a picture shown at one size frame
// after frame, made at a new size each time (and the oldest let go): filtered by our filler from the
// decoded pixels when they are at hand, else by SDL into a target texture. Arguments: pixels at hand, and
// the flip.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "content/Content.h"
#include "engine/core/Runtime.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TurnedCopy.h"
#include "engine/world/PictureDecoder.h"
#include "engine/world/SpriteLibrary.h"

namespace {

struct Sushi {
  engine::Runtime rt;
  std::unique_ptr<engine::OffscreenTarget> target = engine::OffscreenTarget::Create(1080, 1920);
  std::shared_ptr<engine::Texture> picture;
  SDL_Rect dst;

  explicit Sushi(int width) : dst{400, 900, width, width * 160 / 203} {
    content::RegisterContent(rt);
    auto sprite = rt.Service<engine::SpriteLibrary>().Get("sushi_Maguro");
    picture = sprite ? sprite->texture : nullptr;
    if (picture && !engine::PictureDecoder::DecodeNow(picture->file, *picture)) picture = nullptr;
    if (target) SDL_FillRect(target->Surface(), nullptr, SDL_MapRGB(target->Surface()->format, 90, 60, 40));
  }
  bool Ready() const { return picture && picture->Surface() && target; }
  SDL_Rect Src() const { return {0, 0, picture->width, picture->height}; }
};

void BM_StretchedSushiOurFiller(benchmark::State& state) {
  Sushi sushi(int(state.range(1)));
  if (!sushi.Ready()) return state.SkipWithError("no sushi picture");
  engine::TurnedCopy::Scratch scratch;
  const SDL_Rect clip{0, 0, 1080, 1920};
  for (auto _ : state)
    engine::TurnedCopy::DrawStretched(sushi.target->Surface(), clip, sushi.picture->Surface(), sushi.Src(),
                                      sushi.dst, int(state.range(0)), {255, 255, 255, 255},
                                      SDL_BLENDMODE_BLEND, scratch);
}
BENCHMARK(BM_StretchedSushiOurFiller)
    ->ArgsProduct({{SDL_FLIP_NONE, SDL_FLIP_HORIZONTAL}, {203, 98}})
    ->Unit(benchmark::kMicrosecond);

void BM_StretchedSushiSdl(benchmark::State& state) {
  Sushi sushi(int(state.range(1)));
  if (!sushi.Ready()) return state.SkipWithError("no sushi picture");
  engine::TextureCache textures;
  textures.SetRenderer(sushi.target->Renderer());
  SDL_Texture* texture = textures.Get(sushi.picture);
  const SDL_Rect src = sushi.Src();
  const SDL_FRect to{float(sushi.dst.x), float(sushi.dst.y), float(sushi.dst.w), float(sushi.dst.h)};
  for (auto _ : state) {
    SDL_RenderCopyExF(sushi.target->Renderer(), texture, &src, &to, 0, nullptr,
                      SDL_RendererFlip(state.range(0)));
    SDL_RenderFlush(sushi.target->Renderer());
  }
  textures.Clear();
}
BENCHMARK(BM_StretchedSushiSdl)
    ->ArgsProduct({{SDL_FLIP_NONE, SDL_FLIP_HORIZONTAL}, {203, 98}})
    ->Unit(benchmark::kMicrosecond);

void BM_MakeStretchedCopy(benchmark::State& state) {
  Sushi sushi(203);
  if (!sushi.Ready()) return state.SkipWithError("no sushi picture");
  engine::TextureCache textures;
  textures.SetRenderer(sushi.target->Renderer());
  SDL_Texture* from = textures.Get(sushi.picture);
  if (state.range(0) == 0) sushi.picture->pixels.reset();
  long frame = 0;
  int n = 0;
  for (auto _ : state) {
    // Made the second frame in a row it is asked for.
    const int w = 203 + n % 16, h = 160 + n % 16;
    ++n;
    frame += 2;
    textures.Stretched(sushi.picture, from, sushi.Src(), w, h, int(state.range(1)), frame);
    benchmark::DoNotOptimize(
        textures.Stretched(sushi.picture, from, sushi.Src(), w, h, int(state.range(1)), frame + 1));
  }
  textures.Clear();
}
BENCHMARK(BM_MakeStretchedCopy)
    ->ArgsProduct({{1, 0}, {SDL_FLIP_NONE, SDL_FLIP_HORIZONTAL}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
