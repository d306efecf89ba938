// Drawing on the offscreen (software) renderer at 1080 x 1920: a frame of 300 sprites and 20 labels; 5,000
// sprites through the renderer against one SDL_RenderGeometry call of the same vertices, and against the
// rectangle copies that the renderer makes of upright quads on this renderer; a 20-character rich label laid
// out with the game's em scale.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/Camera.h"
#include "engine/SpriteRenderer.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/world/SpriteLibrary.h"

namespace {

// Each benchmark builds its own World, fills it, and times only the loop over state, so object
// creation and texture uploads stay out of the result. The frame benchmarks step the runtime once
// and then draw the same still scene again and again. The two raw ones bypass the renderer's
// drawing but borrow its SDL target and repeat the grid arithmetic of AddSprites in pixels. The
// grid formula, kMany and kManyScale therefore have to stay in step across all of them, or the
// timings stop being comparable.
const char* const kKinds[] = {"Maguro", "Shake", "Ebi", "Ikura", "Uni", "Buri"};

struct World {
  engine::Runtime rt;
  // Points at a service held by rt, so it is valid only while this World lives.
  engine::Renderer* renderer = nullptr;

  World() {
    content::RegisterContent(rt);
    engine::SceneObject& cam = rt.CreateObject("Main Camera");
    // Sprites are placed at z 0, ten units away from the camera.
    cam.transform.SetPosition({0, 0, -10});
    cam.AddComponent<engine::Camera>().isMain = true;
    renderer = &rt.Service<engine::Renderer>();
    renderer->UseOffscreen();
  }

  // Sprites on a grid over the screen, `scale` times their picture size, kinds in turn (or one kind).
  void AddSprites(int count, float scale, bool oneKind) {
    auto& library = rt.Service<engine::SpriteLibrary>();
    for (int i = 0; i < count; ++i) {
      engine::SceneObject& o = rt.CreateObject("sushi");
      // The grid has 37 columns and 50 rows, x from -4.8 to 4.8 and y from -9 to 9. Sprite 40 gets
      // column 3, row 1. After 1,850 sprites the grid starts again, so 5,000 sprites lie two or
      // three deep, while 300 fill just the lowest nine rows.
      o.transform.SetPosition({-4.8f + 9.6f * float(i % 37) / 36, -9 + 18 * float(i / 37 % 50) / 49, 0});
      o.transform.SetLocalScale({scale, scale, 1});
      auto& sr = o.AddComponent<engine::SpriteRenderer>();
      sr.sprite = library.Get(std::string("sushi_") + kKinds[oneKind ? 0 : i % 6]);
      // The order follows the kind, so sprites with the same picture also share a sorting order.
      // The 6 must match the length of kKinds.
      sr.sortingOrder = oneKind ? 0 : i % 6;
    }
  }
};

void BM_FrameOf300SpritesAnd20Labels(benchmark::State& state) {
  World world;
  world.AddSprites(300, 1, false);
  engine::SceneObject& canvas = world.rt.CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  for (int i = 0; i < 20; ++i) {
    engine::RectTransform& rect = engine::RectTransform::CreateChild(canvas, "label");
    rect.SetSizeDelta({480, 90});
    // Even labels go left and odd ones right, 500 apart with a width of 480, which leaves a gap of
    // 20. Each is 90 higher than the one before, from -850 to 860.
    rect.SetAnchoredPosition({i % 2 ? 250.0f : -250.0f, -850.0f + 90 * float(i)});
    auto& label = rect.Object().AddComponent<engine::RichTextLabel>();
    // The number makes every text different: label 2 reads 2345pCOMBO, with COMBO at 72% size.
    label.text = std::to_string(1000 * i + 345) + "p<size=72%>COMBO</size>";
    label.fontSize = 56;
  }
  // One step runs before timing starts; the loop then measures drawing without game logic.
  world.rt.Step(1.0f / 60);
  for (auto _ : state) {
    world.renderer->DrawFrame();
    // SDL queues draw commands, so without the flush the rasterising could fall outside the
    // iteration that asked for it.
    SDL_RenderFlush(world.renderer->Target());
  }
  // The counters describe the last frame alone, which stands for the others because the scene
  // doesn't change.
  state.counters["sprites"] = world.renderer->LastFrame().sprites;
  state.counters["labels"] = world.renderer->LastFrame().labels;
}
BENCHMARK(BM_FrameOf300SpritesAnd20Labels)->Unit(benchmark::kMillisecond);

constexpr int kMany = 5000;
constexpr float kManyScale = 0.5f;

void BM_Draw5000SpritesThroughTheRenderer(benchmark::State& state) {
  World world;
  world.AddSprites(kMany, kManyScale, true);
  world.rt.Step(1.0f / 60);
  for (auto _ : state) {
    world.renderer->DrawFrame();
    SDL_RenderFlush(world.renderer->Target());
  }
  state.counters["sprites"] = world.renderer->LastFrame().sprites;
  state.counters["calls"] = world.renderer->LastFrame().geometryCalls;
  state.counters["copies"] = world.renderer->LastFrame().copies;
}
BENCHMARK(BM_Draw5000SpritesThroughTheRenderer)->Unit(benchmark::kMillisecond);

// The same quads, worked out here once, in one call: what the renderer costs on top of SDL.
void BM_Draw5000SpritesRawGeometry(benchmark::State& state) {
  World world;
  world.AddSprites(kMany, kManyScale, true);
  world.rt.Step(1.0f / 60);
  SDL_Renderer* target = world.renderer->Target();
  auto sprite = world.rt.Service<engine::SpriteLibrary>().Get("sushi_Maguro");
  SDL_Surface* surface = sprite->texture->Surface();
  SDL_Texture* texture = SDL_CreateTextureFromSurface(target, surface);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  // 1,920 pixels over a view 19.2 units high give 100 pixels per unit.
  const float pixelsPerUnit = 1920 / (2 * 9.6f);
  // Half the drawn size, taking one picture pixel as one screen pixel at scale 1: a picture 128
  // wide is drawn 64 wide, so halfW is 32.
  const float halfW = 0.5f * kManyScale * float(surface->w), halfH = 0.5f * kManyScale * float(surface->h);
  for (int i = 0; i < kMany; ++i) {
    float x = 540 + pixelsPerUnit * (-4.8f + 9.6f * float(i % 37) / 36);
    // World y points up and screen y down, hence the minus: y -9 becomes 1860 and y 9 becomes 60.
    float y = 960 - pixelsPerUnit * (-9 + 18 * float(i / 37 % 50) / 49);
    const SDL_Color white{255, 255, 255, 255};
    // Taken before the four corners are added, so it is the index of this quad's first vertex.
    int base = static_cast<int>(vertices.size());
    vertices.push_back({{x - halfW, y + halfH}, white, {0, 1}});
    vertices.push_back({{x - halfW, y - halfH}, white, {0, 0}});
    vertices.push_back({{x + halfW, y - halfH}, white, {1, 0}});
    vertices.push_back({{x + halfW, y + halfH}, white, {1, 1}});
    // Two triangles share the diagonal from bottom left to top right, making 20,000 vertices and
    // 30,000 indices in all.
    for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(base + k);
  }
  const SDL_Rect screen{0, 0, 1080, 1920};
  for (auto _ : state) {
    // Clearing and filling the screen are part of the measured time, and every pass starts from
    // opaque black.
    SDL_SetRenderTarget(target, nullptr);
    SDL_RenderSetViewport(target, nullptr);
    SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(target, 0, 0, 0, 255);
    SDL_RenderClear(target);
    SDL_RenderSetViewport(target, &screen);
    SDL_RenderFillRect(target, nullptr);
    SDL_RenderGeometry(target, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
    SDL_RenderFlush(target);
  }
  // The texture belongs to the renderer behind target, so it is released while world still exists.
  SDL_DestroyTexture(texture);
}
BENCHMARK(BM_Draw5000SpritesRawGeometry)->Unit(benchmark::kMillisecond);

// The same rectangles copied one by one, as the renderer does with upright sprites on the software renderer.
void BM_Draw5000SpritesRawCopies(benchmark::State& state) {
  World world;
  world.AddSprites(kMany, kManyScale, true);
  world.rt.Step(1.0f / 60);
  SDL_Renderer* target = world.renderer->Target();
  auto sprite = world.rt.Service<engine::SpriteLibrary>().Get("sushi_Maguro");
  SDL_Surface* surface = sprite->texture->Surface();
  SDL_Texture* texture = SDL_CreateTextureFromSurface(target, surface);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  // The copies shrink the picture to half size, so the filter affects both the look and the cost.
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  std::vector<SDL_FRect> rects;
  const float pixelsPerUnit = 1920 / (2 * 9.6f);
  const float w = kManyScale * float(surface->w), h = kManyScale * float(surface->h);
  for (int i = 0; i < kMany; ++i) {
    float x = 540 + pixelsPerUnit * (-4.8f + 9.6f * float(i % 37) / 36);
    float y = 960 - pixelsPerUnit * (-9 + 18 * float(i / 37 % 50) / 49);
    // SDL places a rectangle by its top left corner, so half the size is taken off the centre.
    rects.push_back({x - w / 2, y - h / 2, w, h});
  }
  const SDL_Rect screen{0, 0, 1080, 1920};
  for (auto _ : state) {
    SDL_SetRenderTarget(target, nullptr);
    SDL_RenderSetViewport(target, nullptr);
    SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(target, 0, 0, 0, 255);
    SDL_RenderClear(target);
    SDL_RenderSetViewport(target, &screen);
    SDL_RenderFillRect(target, nullptr);
    for (const SDL_FRect& r : rects)
      SDL_RenderCopyExF(target, texture, nullptr, &r, 0, nullptr, SDL_FLIP_NONE);
    SDL_RenderFlush(target);
  }
  SDL_DestroyTexture(texture);
}
BENCHMARK(BM_Draw5000SpritesRawCopies)->Unit(benchmark::kMillisecond);

// 20 characters: the combo count with the Japanese suffix and a vertical name column.
void BM_LayOutRichLabel(benchmark::State& state) {
  World world;
  engine::TextLayout layout(world.renderer->Fonts());
  // Parsed once outside the loop, so the timing covers layout alone. The line breaks put the
  // name's characters one below another.
  const engine::RichText text = engine::RichText::Parse(
      "12<size=72%><cspace=-0.4em>こ<space=-0.9em>ん<space=-0.4em>ぼ</cspace></size>\n"
      "サ\n<space=-4.0em><rotate=-90>ー</"
      "rotate>\nモ\nン\n<line-height=70%>か\n<line-height=100%><space=1.2em>っ\n"
      "ぱまきシャリのすし");
  engine::TextLayout::Options options;
  options.fontSize = 104;
  options.width = 300;
  options.height = 1800;
  options.horizontal = engine::TextLayout::HorizontalAlign::Center;
  options.emScale = 0.1f;
  // DoNotOptimize keeps the compiler from dropping a layout whose result is otherwise unused.
  for (auto _ : state) benchmark::DoNotOptimize(layout.Layout(text, options));
}
BENCHMARK(BM_LayOutRichLabel);

}  // namespace
