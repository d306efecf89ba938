// A 20-character pop-up label with tags: parsing, layout (plain and with wrap plus auto-shrink),
// and drawing it through the software renderer.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "engine/text/FontLibrary.h"
#include "engine/text/RichText.h"
#include "engine/text/TextDraw.h"
#include "engine/text/TextLayout.h"

namespace {

// 20 characters: 12,345p サーモン, "COMBO!" small and tight, シャ.
constexpr const char* kLabel =
    "<size=120%>12,345</size>p <rotate=15>サ</rotate>ーモン<size=72%><cspace=-0.1em>COMBO!</cspace></size>"
    "<line-height=80%>シ<space=0.2em>ャ";

// One library for the whole file: the static is built at the first call, and every layout and
// drawer here is handed the same one, which outlives each benchmark function.
engine::FontLibrary& Fonts() {
  static engine::FontLibrary fonts;
  return fonts;
}

engine::TextLayout::Options LabelOptions() {
  engine::TextLayout::Options options;
  options.fontSize = 40;
  options.width = 480;
  options.height = 64;
  options.horizontal = engine::TextLayout::HorizontalAlign::Center;
  options.vertical = engine::TextLayout::VerticalAlign::Middle;
  return options;
}

void BM_TextParse(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(engine::RichText::Parse(kLabel));
}
BENCHMARK(BM_TextParse);

// The text is parsed once, ahead of the loop, so that only the layout is timed.
void BM_TextLayout(benchmark::State& state) {
  engine::TextLayout layout(Fonts());
  const engine::RichText text = engine::RichText::Parse(kLabel);
  const engine::TextLayout::Options options = LabelOptions();
  for (auto _ : state) benchmark::DoNotOptimize(layout.Layout(text, options));
}
BENCHMARK(BM_TextLayout);

// Here the parse is inside the timed loop as well. The box is narrowed from 480 to 200 while its
// height stays 64, which leaves the wrap and the shrink less room to fit the label.
void BM_TextParseAndLayoutShrink(benchmark::State& state) {
  engine::TextLayout layout(Fonts());
  engine::TextLayout::Options options = LabelOptions();
  options.width = 200;
  options.wordWrap = true;
  options.autoShrink = true;
  for (auto _ : state) benchmark::DoNotOptimize(layout.Layout(engine::RichText::Parse(kLabel), options));
}
BENCHMARK(BM_TextParseAndLayoutShrink);

// state.range(0): label rotation in degrees (0 takes the whole-pixel copy path).
void BM_TextDraw(benchmark::State& state) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 160, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  // A surface that could not be made ends here too: SDL gives no renderer for a null surface, and
  // SDL_FreeSurface accepts null.
  if (renderer == nullptr) {
    state.SkipWithError(SDL_GetError());
    SDL_FreeSurface(surface);
    return;
  }
  {
    // The inner block ends the drawer's life before the renderer it was given is destroyed below.
    engine::TextDraw draw(Fonts(), renderer);
    const engine::TextLayout::Result text =
        engine::TextLayout(Fonts()).Layout(engine::RichText::Parse(kLabel), LabelOptions());
    engine::TextDraw::Params params;
    params.color = {255, 200, 64, 255};
    params.rotation = static_cast<float>(state.range(0));
    // The middle of the 480 x 64 layout box. Drawn at 80, 48, that box is centred on the 640 x 160
    // surface: (640 - 480) / 2 and (160 - 64) / 2.
    params.pivot = {240, 32};
    for (auto _ : state) {
      draw.Draw(text, 80, 48, params);
      // SDL queues its draw commands; the flush makes the software renderer carry them out within
      // the iteration that is timed.
      SDL_RenderFlush(renderer);
    }
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}
BENCHMARK(BM_TextDraw)->Arg(0)->Arg(20);

}  // namespace
