// Drawing a running play on the offscreen (software) renderer, at the reference 1080 x 1920 and at the
// default window's 540 x 960: the lanes of Stage01 full and moving with the automatic player, as in the
// logic benchmark of the lanes, with and without the fever light turning behind the belts.
//  - BM_DrawnPlayFrame steps frames; its counters give the drawing time (median, 99th percentile, in ms) and
//    the logic time of the same frames (median, 99th percentile, in µs), as --stats measures them.
//    With SUSHI_BENCH_SCREENSHOTS set to a folder, each case leaves its last frame there as a PNG
//    (drawn_<width>x<height>_fever<0|1>.png), to compare what two builds draw.
//    `allocs` is the number of allocations a frame makes (logic and drawing), counted by this benchmark's
//    own operator new.
//  - BM_DrawnPlayFrameFastest plays the same frames in several rounds and keeps each frame's fastest
//    drawing and logic time; its counters give the median and 99th percentile of those, and how far apart
//    the rounds' own medians lay. On a shared machine it shows what the frames cost rather than what else
//    ran meanwhile. Two builds are best compared so, run in turns. The automatic player plays a first,
//    untimed round, whose touches are recorded and given back to each timed round as a replay: the logic
//    timed is the game's own, as under a finger (the player's looking at the conveyors is a fifth of the
//    memory a frame's logic reads). Every round must draw the recorded round's last frame.
//    With SUSHI_BENCH_FRAMES set to a folder, each case leaves there a table of its frames
//    (frames_<width>x<height>_fever<0|1>.csv): each frame's fastest drawing and logic time and what the
//    renderer drew in it, to see which frames are the slow ones and what they draw that others do not.
//  - BM_PlayFrameLogicAfterSweep steps the same play undrawn, but between frames writes over a buffer of the
//    given size, as drawing writes over the screen (8 MB at 1080 x 1920, 2 MB at 540 x 960), or waits as
//    long as drawing takes, busy or asleep; its counters give the logic time as in BM_DrawnPlayFrame. What
//    slows the logic of drawn frames shows there as the part that slows it: the caches, or the time between
//    frames. On a virtual machine whose clock ticks every 4 ms, a wait of 3 ms or more, touching nothing,
//    slows the next frame's logic several times over, about as much as writing 64 MB over every cache: what
//    runs at the tick leaves the core cold. `switches` counts the thread's context switches a frame
//    (getrusage).
//  - BM_PlayFrameAgainstRawSdl records the SDL calls of one drawn frame (the benchmark links SDL's drawing
//    calls through recorders) and then draws that frame in turns through the renderer and by replaying the
//    recorded calls straight to SDL. The quads the renderer copies itself onto the software screen
//    (engine::TurnedCopy::Draw, DrawPremultiplied and DrawPremultipliedHalved: turned and soft pictures,
//    the fever light; DrawPremultipliedUpright: glyphs; DrawStretched: sharp pictures stretched to a new
//    size) and the ad panels it blits back as an earlier frame drew them are recorded too (those calls are
//    linked through recorders as well). The copies are replayed twice: through the same call, and as plain
//    SDL would draw them, with SDL_RenderGeometry (cut into the grid that keeps SDL's software filler inside
//    the texture) or, for the stretched ones, SDL_RenderCopyExF. The copies at their own size the renderer
//    makes itself (engine::TurnedCopy::CopyUpright) are recorded too, and replayed as SDL_RenderCopyExF,
//    which draws the same bytes. `ratio` is the renderer's time over the replay with the same turned and
//    stretched copies, `ratio_sdl_geometry` over the replay through SDL_RenderGeometry, `ratio_own_copies`
//    over the replay that makes the copies at their own size through CopyUpright and the glyphs through
//    DrawPremultipliedUpright as well (the renderer's own work beside the same kernels). The renderer and the
//    two replays with the same copies take turns at drawing first after the replay through
//    SDL_RenderGeometry, so that none always finds the caches cold. With SUSHI_BENCH_SCREENSHOTS set, each
//    case leaves three frames there (against_raw_fever<0|1>_<ours|raw|raw_sdl_geometry>.png), to see that the
//    replays draw the same.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "app/AutoPlayer.h"
#include "content/Content.h"
#include "content/GameMainScene.h"
#include "engine/FrameStats.h"
#include "engine/Log.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/TurnedCopy.h"
#include "engine/replay/Replay.h"
#include "engine/replay/ReplayInputSource.h"
#include "engine/replay/ReplayRecorder.h"

namespace {

// ---- recording SDL's drawing calls ------------------------------------------------------------------------

struct Call {
  enum Kind {
    Target,
    Viewport,
    DrawColor,
    DrawBlend,
    Clear,
    FillRect,
    FillRectF,
    DrawRectF,
    Geometry,
    CopyF,
    CopyExF,
    TextureBlend,
    TextureColor,
    TextureAlpha,
    Turned,     // engine::TurnedCopy::Draw, DrawPremultiplied, DrawPremultipliedHalved or ...Upright
    Stretched,  // engine::TurnedCopy::DrawStretched
    Upright,    // engine::TurnedCopy::CopyUpright
    Blit        // a surface onto the screen's pixels (an ad panel kept from an earlier frame)
  } kind;
  SDL_Texture* texture = nullptr;
  bool hasA = false, hasB = false;
  SDL_Rect rect{};
  SDL_FRect a{}, b{};  // source (as floats for integer ones) and destination
  Uint8 c[4]{};
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  double angle = 0;
  SDL_RendererFlip flip = SDL_FLIP_NONE;
  std::vector<SDL_Vertex> vertices{};  // for Turned, the quad as SDL_RenderGeometry draws it
  std::vector<int> indices{};
  SDL_Surface* pixels = nullptr;  // Turned: the target's pixels, the picture's, its corners and uv
  const SDL_Surface* source = nullptr;
  const engine::TurnedPicture* premultiplied = nullptr;  // or its premultiplied copy
  SDL_Surface* halfScreen = nullptr;                     // drawn at half resolution through this
  bool atOwnSize = false;  // drawn by DrawPremultipliedUpright, at (dst.x, dst.y)
  SDL_FPoint corners[4]{};
  SDL_FPoint uv[4]{};
  SDL_Rect src{}, dst{};  // Stretched, Upright: the part of the picture, and where it lands (the clip in
                          // `rect`; Upright: at its own size)
};

std::size_t allocations = 0;  // operator new calls so far (the benchmarks run on one thread)

bool recording = false;
std::vector<Call> calls;

void Record(Call call) {
  if (recording) calls.push_back(std::move(call));
}

// A turned copy the renderer made: `call` names its picture, the rest is the same for every kind.
void RecordTurned(Call call, SDL_Surface* target, const SDL_Rect& viewport, const SDL_FPoint* corners,
                  const SDL_FPoint* uv, SDL_Color color, SDL_BlendMode blend) {
  call.rect = viewport;
  call.c[0] = color.r, call.c[1] = color.g, call.c[2] = color.b, call.c[3] = color.a;
  call.blend = blend;
  call.pixels = target;
  std::copy(corners, corners + 4, call.corners);
  std::copy(uv, uv + 4, call.uv);
  calls.push_back(std::move(call));
}

}  // namespace

// Neither inlined: g++ would otherwise see malloc and free meet new and delete and warn of a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

extern "C" {
int __real_SDL_SetRenderTarget(SDL_Renderer*, SDL_Texture*);
int __real_SDL_RenderSetViewport(SDL_Renderer*, const SDL_Rect*);
int __real_SDL_SetRenderDrawColor(SDL_Renderer*, Uint8, Uint8, Uint8, Uint8);
int __real_SDL_SetRenderDrawBlendMode(SDL_Renderer*, SDL_BlendMode);
int __real_SDL_RenderClear(SDL_Renderer*);
int __real_SDL_RenderFillRect(SDL_Renderer*, const SDL_Rect*);
int __real_SDL_RenderFillRectF(SDL_Renderer*, const SDL_FRect*);
int __real_SDL_RenderDrawRectF(SDL_Renderer*, const SDL_FRect*);
int __real_SDL_RenderGeometry(SDL_Renderer*, SDL_Texture*, const SDL_Vertex*, int, const int*, int);
int __real_SDL_RenderCopyF(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*);
int __real_SDL_RenderCopyExF(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*, double,
                             const SDL_FPoint*, SDL_RendererFlip);
int __real_SDL_SetTextureBlendMode(SDL_Texture*, SDL_BlendMode);
int __real_SDL_SetTextureColorMod(SDL_Texture*, Uint8, Uint8, Uint8);
int __real_SDL_SetTextureAlphaMod(SDL_Texture*, Uint8);
int __real_SDL_UpperBlit(SDL_Surface*, const SDL_Rect*, SDL_Surface*, SDL_Rect*);

// engine::TurnedCopy::Draw and DrawPremultiplied by their linker names.
bool __real__ZN6engine10TurnedCopy4DrawEP11SDL_SurfaceRK8SDL_RectPKS1_PK10SDL_FPointSA_9SDL_Color13SDL_BlendMode(
    SDL_Surface*, const SDL_Rect&, const SDL_Surface*, const SDL_FPoint*, const SDL_FPoint*, SDL_Color,
    SDL_BlendMode);
bool __real__ZN6engine10TurnedCopy17DrawPremultipliedEP11SDL_SurfaceRK8SDL_RectRKNS_13TurnedPictureEPK10SDL_FPointSB_9SDL_Color13SDL_BlendModei(
    SDL_Surface*, const SDL_Rect&, const engine::TurnedPicture&, const SDL_FPoint*, const SDL_FPoint*,
    SDL_Color, SDL_BlendMode, int);

bool __real__ZN6engine10TurnedCopy24DrawPremultipliedUprightEP11SDL_SurfaceRK8SDL_RectRKNS_13TurnedPictureEii9SDL_Color13SDL_BlendModei(
    SDL_Surface*, const SDL_Rect&, const engine::TurnedPicture&, int, int, SDL_Color, SDL_BlendMode, int);
bool __real__ZN6engine10TurnedCopy23DrawPremultipliedHalvedEP11SDL_SurfaceRK8SDL_RectRKNS_13TurnedPictureEPK10SDL_FPointSB_9SDL_Color13SDL_BlendModeS2_(
    SDL_Surface*, const SDL_Rect&, const engine::TurnedPicture&, const SDL_FPoint*, const SDL_FPoint*,
    SDL_Color, SDL_BlendMode, SDL_Surface*);
bool __real__ZN6engine10TurnedCopy13DrawStretchedEP11SDL_SurfaceRK8SDL_RectPKS1_S5_S5_i9SDL_Color13SDL_BlendModeRNS0_7ScratchE(
    SDL_Surface*, const SDL_Rect&, const SDL_Surface*, const SDL_Rect&, const SDL_Rect&, int, SDL_Color,
    SDL_BlendMode, engine::TurnedCopy::Scratch&);
bool __real__ZN6engine10TurnedCopy11CopyUprightEP11SDL_SurfaceRK8SDL_RectP11SDL_TextureS5_ii13SDL_BlendMode9SDL_Color(
    SDL_Surface*, const SDL_Rect&, SDL_Texture*, const SDL_Rect&, int, int, SDL_BlendMode, SDL_Color);
int __wrap_SDL_SetRenderTarget(SDL_Renderer* r, SDL_Texture* t) {
  Record({.kind = Call::Target, .texture = t});
  return __real_SDL_SetRenderTarget(r, t);
}
int __wrap_SDL_RenderSetViewport(SDL_Renderer* r, const SDL_Rect* rect) {
  Record({.kind = Call::Viewport, .hasA = rect != nullptr, .rect = rect ? *rect : SDL_Rect{}});
  return __real_SDL_RenderSetViewport(r, rect);
}
int __wrap_SDL_SetRenderDrawColor(SDL_Renderer* r, Uint8 cr, Uint8 cg, Uint8 cb, Uint8 ca) {
  Record({.kind = Call::DrawColor, .c = {cr, cg, cb, ca}});
  return __real_SDL_SetRenderDrawColor(r, cr, cg, cb, ca);
}
int __wrap_SDL_SetRenderDrawBlendMode(SDL_Renderer* r, SDL_BlendMode mode) {
  Record({.kind = Call::DrawBlend, .blend = mode});
  return __real_SDL_SetRenderDrawBlendMode(r, mode);
}
int __wrap_SDL_RenderClear(SDL_Renderer* r) {
  Record({.kind = Call::Clear});
  return __real_SDL_RenderClear(r);
}
int __wrap_SDL_RenderFillRect(SDL_Renderer* r, const SDL_Rect* rect) {
  Record({.kind = Call::FillRect, .hasA = rect != nullptr, .rect = rect ? *rect : SDL_Rect{}});
  return __real_SDL_RenderFillRect(r, rect);
}
int __wrap_SDL_RenderFillRectF(SDL_Renderer* r, const SDL_FRect* rect) {
  Record({.kind = Call::FillRectF, .hasB = rect != nullptr, .b = rect ? *rect : SDL_FRect{}});
  return __real_SDL_RenderFillRectF(r, rect);
}
int __wrap_SDL_RenderDrawRectF(SDL_Renderer* r, const SDL_FRect* rect) {
  Record({.kind = Call::DrawRectF, .hasB = rect != nullptr, .b = rect ? *rect : SDL_FRect{}});
  return __real_SDL_RenderDrawRectF(r, rect);
}
int __wrap_SDL_RenderGeometry(SDL_Renderer* r, SDL_Texture* t, const SDL_Vertex* v, int nv, const int* idx,
                              int ni) {
  if (recording) {
    Call call{.kind = Call::Geometry, .texture = t};
    call.vertices.assign(v, v + nv);
    if (idx) call.indices.assign(idx, idx + ni);
    calls.push_back(std::move(call));
  }
  return __real_SDL_RenderGeometry(r, t, v, nv, idx, ni);
}
int __wrap_SDL_RenderCopyF(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_FRect* dst) {
  Record({.kind = Call::CopyF,
          .texture = t,
          .hasA = src != nullptr,
          .hasB = dst != nullptr,
          .rect = src ? *src : SDL_Rect{},
          .b = dst ? *dst : SDL_FRect{}});
  return __real_SDL_RenderCopyF(r, t, src, dst);
}
int __wrap_SDL_UpperBlit(SDL_Surface* src, const SDL_Rect* from, SDL_Surface* dst, SDL_Rect* to) {
  // Whole surfaces onto a place, as the renderer blits.
  if (!from && to) Record({.kind = Call::Blit, .rect = *to, .pixels = dst, .source = src});
  return __real_SDL_UpperBlit(src, from, dst, to);
}
int __wrap_SDL_RenderCopyExF(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_FRect* dst,
                             double angle, const SDL_FPoint* center, SDL_RendererFlip flip) {
  // The renderer turns about the rectangle's centre (no centre given).
  Record({.kind = Call::CopyExF,
          .texture = t,
          .hasA = src != nullptr,
          .hasB = dst != nullptr,
          .rect = src ? *src : SDL_Rect{},
          .b = dst ? *dst : SDL_FRect{},
          .angle = angle,
          .flip = flip});
  return __real_SDL_RenderCopyExF(r, t, src, dst, angle, center, flip);
}
int __wrap_SDL_SetTextureBlendMode(SDL_Texture* t, SDL_BlendMode mode) {
  Record({.kind = Call::TextureBlend, .texture = t, .blend = mode});
  return __real_SDL_SetTextureBlendMode(t, mode);
}
int __wrap_SDL_SetTextureColorMod(SDL_Texture* t, Uint8 cr, Uint8 cg, Uint8 cb) {
  Record({.kind = Call::TextureColor, .texture = t, .c = {cr, cg, cb, 0}});
  return __real_SDL_SetTextureColorMod(t, cr, cg, cb);
}
int __wrap_SDL_SetTextureAlphaMod(SDL_Texture* t, Uint8 ca) {
  Record({.kind = Call::TextureAlpha, .texture = t, .c = {0, 0, 0, ca}});
  return __real_SDL_SetTextureAlphaMod(t, ca);
}
bool __wrap__ZN6engine10TurnedCopy4DrawEP11SDL_SurfaceRK8SDL_RectPKS1_PK10SDL_FPointSA_9SDL_Color13SDL_BlendMode(
    SDL_Surface* target, const SDL_Rect& viewport, const SDL_Surface* source, const SDL_FPoint* corners,
    const SDL_FPoint* uv, SDL_Color color, SDL_BlendMode blend) {
  const bool drawn =
      __real__ZN6engine10TurnedCopy4DrawEP11SDL_SurfaceRK8SDL_RectPKS1_PK10SDL_FPointSA_9SDL_Color13SDL_BlendMode(
          target, viewport, source, corners, uv, color, blend);
  // What it declines the renderer draws otherwise, through the calls recorded above.
  if (recording && drawn)
    RecordTurned({.kind = Call::Turned, .source = source}, target, viewport, corners, uv, color, blend);
  return drawn;
}
bool __wrap__ZN6engine10TurnedCopy17DrawPremultipliedEP11SDL_SurfaceRK8SDL_RectRKNS_13TurnedPictureEPK10SDL_FPointSB_9SDL_Color13SDL_BlendModei(
    SDL_Surface* target, const SDL_Rect& viewport, const engine::TurnedPicture& source,
    const SDL_FPoint* corners, const SDL_FPoint* uv, SDL_Color color, SDL_BlendMode blend, int widest) {
  const bool drawn =
      __real__ZN6engine10TurnedCopy17DrawPremultipliedEP11SDL_SurfaceRK8SDL_RectRKNS_13TurnedPictureEPK10SDL_FPointSB_9SDL_Color13SDL_BlendModei(
          target, viewport, source, corners, uv, color, blend, widest);
  if (recording && drawn)
    RecordTurned({.kind = Call::Turned, .premultiplied = &source}, target, viewport, corners, uv, color,
                 blend);
  return drawn;
}
bool __wrap__ZN6engine10TurnedCopy24DrawPremultipliedUprightEP11SDL_SurfaceRK8SDL_RectRKNS_13TurnedPictureEii9SDL_Color13SDL_BlendModei(
    SDL_Surface* target, const SDL_Rect& viewport, const engine::TurnedPicture& source, int x, int y,
    SDL_Color color, SDL_BlendMode blend, int widest) {
  const bool drawn =
      __real__ZN6engine10TurnedCopy24DrawPremultipliedUprightEP11SDL_SurfaceRK8SDL_RectRKNS_13TurnedPictureEii9SDL_Color13SDL_BlendModei(
          target, viewport, source, x, y, color, blend, widest);
  if (recording && drawn) {
    // The same copy as a quad, for the replays that draw it so.
    const auto left = float(x), top = float(y), right = left + float(source.width),
               bottom = top + float(source.height);
    const SDL_FPoint corners[4] = {{left, bottom}, {left, top}, {right, top}, {right, bottom}};
    const SDL_FPoint uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    RecordTurned({.kind = Call::Turned,
                  .premultiplied = &source,
                  .atOwnSize = true,
                  .dst = {x, y, source.width, source.height}},
                 target, viewport, corners, uv, color, blend);
  }
  return drawn;
}
bool __wrap__ZN6engine10TurnedCopy23DrawPremultipliedHalvedEP11SDL_SurfaceRK8SDL_RectRKNS_13TurnedPictureEPK10SDL_FPointSB_9SDL_Color13SDL_BlendModeS2_(
    SDL_Surface* target, const SDL_Rect& viewport, const engine::TurnedPicture& source,
    const SDL_FPoint* corners, const SDL_FPoint* uv, SDL_Color color, SDL_BlendMode blend,
    SDL_Surface* scratch) {
  const bool drawn =
      __real__ZN6engine10TurnedCopy23DrawPremultipliedHalvedEP11SDL_SurfaceRK8SDL_RectRKNS_13TurnedPictureEPK10SDL_FPointSB_9SDL_Color13SDL_BlendModeS2_(
          target, viewport, source, corners, uv, color, blend, scratch);
  if (recording && drawn)
    RecordTurned({.kind = Call::Turned, .premultiplied = &source, .halfScreen = scratch}, target, viewport,
                 corners, uv, color, blend);
  return drawn;
}
bool __wrap__ZN6engine10TurnedCopy13DrawStretchedEP11SDL_SurfaceRK8SDL_RectPKS1_S5_S5_i9SDL_Color13SDL_BlendModeRNS0_7ScratchE(
    SDL_Surface* target, const SDL_Rect& clip, const SDL_Surface* source, const SDL_Rect& src,
    const SDL_Rect& dst, int flip, SDL_Color color, SDL_BlendMode blend,
    engine::TurnedCopy::Scratch& scratch) {
  const bool drawn =
      __real__ZN6engine10TurnedCopy13DrawStretchedEP11SDL_SurfaceRK8SDL_RectPKS1_S5_S5_i9SDL_Color13SDL_BlendModeRNS0_7ScratchE(
          target, clip, source, src, dst, flip, color, blend, scratch);
  if (recording && drawn)
    calls.push_back({.kind = Call::Stretched,
                     .rect = clip,
                     .c = {color.r, color.g, color.b, color.a},
                     .blend = blend,
                     .flip = SDL_RendererFlip(flip),
                     .pixels = target,
                     .source = source,
                     .src = src,
                     .dst = dst});
  return drawn;
}
bool __wrap__ZN6engine10TurnedCopy11CopyUprightEP11SDL_SurfaceRK8SDL_RectP11SDL_TextureS5_ii13SDL_BlendMode9SDL_Color(
    SDL_Surface* target, const SDL_Rect& clip, SDL_Texture* texture, const SDL_Rect& src, int x, int y,
    SDL_BlendMode blend, SDL_Color color) {
  const bool drawn =
      __real__ZN6engine10TurnedCopy11CopyUprightEP11SDL_SurfaceRK8SDL_RectP11SDL_TextureS5_ii13SDL_BlendMode9SDL_Color(
          target, clip, texture, src, x, y, blend, color);
  if (recording && drawn)
    calls.push_back({.kind = Call::Upright,
                     .texture = texture,
                     .rect = clip,
                     .c = {color.r, color.g, color.b, color.a},
                     .blend = blend,
                     .pixels = target,
                     .src = src,
                     .dst = {x, y, src.w, src.h}});
  return drawn;
}
}

namespace {

// The point at (s, t) of the quad whose corners go around as 0 (s 0, t 0), 1 (0, 1), 2 (1, 1), 3 (1, 0).
SDL_FPoint Bilinear(const SDL_FPoint p[4], float s, float t) {
  return {(p[0].x * (1 - t) + p[1].x * t) * (1 - s) + (p[3].x * (1 - t) + p[2].x * t) * s,
          (p[0].y * (1 - t) + p[1].y * t) * (1 - s) + (p[3].y * (1 - t) + p[2].y * t) * s};
}

// Plain SDL draws the recorded turned quads with SDL_RenderGeometry, from textures of their pictures; its
// software filler reads outside the texture once pixel area times texture size passes about 2^29, so large
// quads go as a grid of smaller ones (as the renderer's own geometry does). A premultiplied copy goes to SDL
// as the straight picture it was made from, as near as its bytes tell.
SDL_Texture* StraightTexture(SDL_Renderer* r, const engine::TurnedPicture& p) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, p.width, p.height, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const Uint32 t = p.texels[std::size_t(y) * std::size_t(p.pitch) + std::size_t(x)];
      const Uint32 a = t >> 24;
      auto straight = [a](Uint32 c) { return Uint8(a ? std::min<Uint32>(255, (c * 255 + a / 2) / a) : 0); };
      Uint8* out = static_cast<Uint8*>(s->pixels) + y * s->pitch + 4 * x;
      out[0] = straight((t >> 16) & 0xFF), out[1] = straight((t >> 8) & 0xFF), out[2] = straight(t & 0xFF);
      out[3] = Uint8(a);
    }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(r, s);
  SDL_FreeSurface(s);
  return texture;
}

std::map<const void*, SDL_Texture*> PrepareTurnedGeometry(SDL_Renderer* r) {
  constexpr double kSoftwareLimit = double(1 << 27);
  std::map<const void*, SDL_Texture*> textures;
  for (Call& k : calls) {
    // A stretched picture goes to SDL as the renderer uploads it: in the screen's layout, filtered.
    if (k.kind == Call::Stretched && !textures.count(k.source)) {
      SDL_Surface* native =
          SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(k.source), SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_Texture* texture = SDL_CreateTextureFromSurface(r, native);
      SDL_FreeSurface(native);
      SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
      textures[k.source] = texture;
    }
    if (k.kind != Call::Turned) continue;
    const void* key = k.source ? static_cast<const void*>(k.source) : k.premultiplied;
    if (!textures.count(key))
      textures[key] = k.source ? SDL_CreateTextureFromSurface(r, const_cast<SDL_Surface*>(k.source))
                               : StraightTexture(r, *k.premultiplied);
    const int size = k.source ? std::max(k.source->w, k.source->h)
                              : std::max(k.premultiplied->width, k.premultiplied->height);
    float x0 = k.corners[0].x, x1 = x0, y0 = k.corners[0].y, y1 = y0;
    for (const SDL_FPoint& p : k.corners) {
      x0 = std::min(x0, p.x);
      x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y);
      y1 = std::max(y1, p.y);
    }
    const double load = double(x1 - x0) * double(y1 - y0) * size;
    const int cuts =
        load > kSoftwareLimit ? static_cast<int>(std::ceil(std::sqrt(load / kSoftwareLimit))) : 1;
    const SDL_Color color{k.c[0], k.c[1], k.c[2], k.c[3]};
    for (int i = 0; i <= cuts; ++i)
      for (int j = 0; j <= cuts; ++j) {
        const float s = float(i) / float(cuts), t = float(j) / float(cuts);
        k.vertices.push_back(SDL_Vertex{Bilinear(k.corners, s, t), color, Bilinear(k.uv, s, t)});
      }
    for (int i = 0; i < cuts; ++i)
      for (int j = 0; j < cuts; ++j) {
        const int a = i * (cuts + 1) + j;
        for (int v : {a, a + 1, a + cuts + 2, a, a + cuts + 2, a + cuts + 1}) k.indices.push_back(v);
      }
  }
  return textures;
}

// How a replay draws the turned quads: through engine::TurnedCopy::Draw as the renderer does, or as plain
// SDL would, with SDL_RenderGeometry.
enum class Turned { Copy, Geometry };
// How it draws the copies at their own size: as plain SDL would, with SDL_RenderCopyExF (which gives the
// same bytes), or through engine::TurnedCopy::CopyUpright as the renderer does; and glyphs as the quads
// they are, or through DrawPremultipliedUpright as the renderer does.
enum class Upright { Sdl, Copy };

void Replay(SDL_Renderer* r, Turned turned, Upright upright,
            const std::map<const void*, SDL_Texture*>& textures) {
  engine::TurnedCopy::Scratch scratch;
  for (const Call& k : calls) {
    switch (k.kind) {
      case Call::Target:
        __real_SDL_SetRenderTarget(r, k.texture);
        break;
      case Call::Viewport:
        __real_SDL_RenderSetViewport(r, k.hasA ? &k.rect : nullptr);
        break;
      case Call::DrawColor:
        __real_SDL_SetRenderDrawColor(r, k.c[0], k.c[1], k.c[2], k.c[3]);
        break;
      case Call::DrawBlend:
        __real_SDL_SetRenderDrawBlendMode(r, k.blend);
        break;
      case Call::Clear:
        __real_SDL_RenderClear(r);
        break;
      case Call::FillRect:
        __real_SDL_RenderFillRect(r, k.hasA ? &k.rect : nullptr);
        break;
      case Call::FillRectF:
        __real_SDL_RenderFillRectF(r, k.hasB ? &k.b : nullptr);
        break;
      case Call::DrawRectF:
        __real_SDL_RenderDrawRectF(r, k.hasB ? &k.b : nullptr);
        break;
      case Call::Geometry:
        __real_SDL_RenderGeometry(r, k.texture, k.vertices.data(), static_cast<int>(k.vertices.size()),
                                  k.indices.empty() ? nullptr : k.indices.data(),
                                  static_cast<int>(k.indices.size()));
        break;
      case Call::CopyF:
        __real_SDL_RenderCopyF(r, k.texture, k.hasA ? &k.rect : nullptr, k.hasB ? &k.b : nullptr);
        break;
      case Call::CopyExF:
        __real_SDL_RenderCopyExF(r, k.texture, k.hasA ? &k.rect : nullptr, k.hasB ? &k.b : nullptr, k.angle,
                                 nullptr, k.flip);
        break;
      case Call::TextureBlend:
        __real_SDL_SetTextureBlendMode(k.texture, k.blend);
        break;
      case Call::TextureColor:
        __real_SDL_SetTextureColorMod(k.texture, k.c[0], k.c[1], k.c[2]);
        break;
      case Call::TextureAlpha:
        __real_SDL_SetTextureAlphaMod(k.texture, k.c[3]);
        break;
      case Call::Blit: {
        SDL_RenderFlush(r);
        SDL_Rect to = k.rect;
        __real_SDL_UpperBlit(const_cast<SDL_Surface*>(k.source), nullptr, k.pixels, &to);
        break;
      }
      case Call::Upright:
        if (upright == Upright::Copy) {
          SDL_RenderFlush(r);
          __real__ZN6engine10TurnedCopy11CopyUprightEP11SDL_SurfaceRK8SDL_RectP11SDL_TextureS5_ii13SDL_BlendMode9SDL_Color(
              k.pixels, k.rect, k.texture, k.src, k.dst.x, k.dst.y, k.blend,
              {k.c[0], k.c[1], k.c[2], k.c[3]});
        } else {
          SDL_Rect viewport;
          SDL_RenderGetViewport(r, &viewport);
          const SDL_FRect to{float(k.dst.x - viewport.x), float(k.dst.y - viewport.y), float(k.dst.w),
                             float(k.dst.h)};
          __real_SDL_SetTextureBlendMode(k.texture, k.blend);
          __real_SDL_SetTextureColorMod(k.texture, k.c[0], k.c[1], k.c[2]);
          __real_SDL_SetTextureAlphaMod(k.texture, k.c[3]);
          __real_SDL_RenderCopyExF(r, k.texture, &k.src, &to, 0, nullptr, SDL_FLIP_NONE);
          __real_SDL_SetTextureColorMod(k.texture, 255, 255, 255);
          __real_SDL_SetTextureAlphaMod(k.texture, 255);
        }
        break;
      case Call::Stretched:
        if (turned == Turned::Copy) {
          SDL_RenderFlush(r);
          __real__ZN6engine10TurnedCopy13DrawStretchedEP11SDL_SurfaceRK8SDL_RectPKS1_S5_S5_i9SDL_Color13SDL_BlendModeRNS0_7ScratchE(
              k.pixels, k.rect, k.source, k.src, k.dst, k.flip, {k.c[0], k.c[1], k.c[2], k.c[3]}, k.blend,
              scratch);
        } else {
          SDL_Texture* texture = textures.at(k.source);
          SDL_Rect viewport;
          SDL_RenderGetViewport(r, &viewport);
          const SDL_FRect to{float(k.dst.x - viewport.x), float(k.dst.y - viewport.y), float(k.dst.w),
                             float(k.dst.h)};
          __real_SDL_SetTextureBlendMode(texture, k.blend);
          __real_SDL_SetTextureColorMod(texture, k.c[0], k.c[1], k.c[2]);
          __real_SDL_SetTextureAlphaMod(texture, k.c[3]);
          __real_SDL_RenderCopyExF(r, texture, &k.src, &to, 0, nullptr, k.flip);
        }
        break;
      case Call::Turned:
        if (turned == Turned::Copy) {
          // What SDL has queued lands first, as in the renderer.
          SDL_RenderFlush(r);
          const SDL_Color color{k.c[0], k.c[1], k.c[2], k.c[3]};
          if (k.source)
            __real__ZN6engine10TurnedCopy4DrawEP11SDL_SurfaceRK8SDL_RectPKS1_PK10SDL_FPointSA_9SDL_Color13SDL_BlendMode(
                k.pixels, k.rect, k.source, k.corners, k.uv, color, k.blend);
          else if (k.atOwnSize && upright == Upright::Copy)
            __real__ZN6engine10TurnedCopy24DrawPremultipliedUprightEP11SDL_SurfaceRK8SDL_RectRKNS_13TurnedPictureEii9SDL_Color13SDL_BlendModei(
                k.pixels, k.rect, *k.premultiplied, k.dst.x, k.dst.y, color, k.blend, 8);
          else if (k.halfScreen)
            __real__ZN6engine10TurnedCopy23DrawPremultipliedHalvedEP11SDL_SurfaceRK8SDL_RectRKNS_13TurnedPictureEPK10SDL_FPointSB_9SDL_Color13SDL_BlendModeS2_(
                k.pixels, k.rect, *k.premultiplied, k.corners, k.uv, color, k.blend, k.halfScreen);
          else
            __real__ZN6engine10TurnedCopy17DrawPremultipliedEP11SDL_SurfaceRK8SDL_RectRKNS_13TurnedPictureEPK10SDL_FPointSB_9SDL_Color13SDL_BlendModei(
                k.pixels, k.rect, *k.premultiplied, k.corners, k.uv, color, k.blend, 8);
        } else {
          SDL_Texture* texture = textures.at(k.source ? static_cast<const void*>(k.source) : k.premultiplied);
          __real_SDL_SetTextureBlendMode(texture, k.blend);
          __real_SDL_RenderGeometry(r, texture, k.vertices.data(), static_cast<int>(k.vertices.size()),
                                    k.indices.data(), static_cast<int>(k.indices.size()));
        }
        break;
    }
  }
  SDL_RenderFlush(r);
}

// ---- the play -------------------------------------------------------------------------------------------

constexpr float kFrame = 1.0f / 60;
constexpr int kWarmUpFrames = 600;

struct Play {
  engine::Runtime rt;
  std::unique_ptr<app::AutoPlayer> player;

  // A play of Stage01 drawn offscreen at the given size, past its warm-up; the fever light on when asked.
  bool Start(int width, int height, bool fever, bool drawn = true) {
    engine::Log::SetEchoStdout(false);
    engine::AudioService::SetDefaultBackend(engine::AudioBackendKind::Recording);
    rt.random.Seed(1);
    rt.screen.Resize(width, height);
    content::RegisterContent(rt);
    if (drawn && !rt.Service<engine::Renderer>().UseOffscreen()) return false;
    if (!content::StartLanes(rt, "Stage01")) return false;
    if (fever) {
      engine::SceneObject* back = rt.Find("BackCanvas");
      engine::SceneObject* light = back ? back->FindChild("FeverLight") : nullptr;
      if (!light) return false;
      light->SetActive(true);
    }
    player = std::make_unique<app::AutoPlayer>(rt);
    for (int i = 0; i < kWarmUpFrames; ++i) Step();
    return true;
  }
  void Step() {
    player->Step();
    rt.Step(kFrame);
  }
};

void BM_DrawnPlayFrame(benchmark::State& state) {
  Play play;
  if (!play.Start(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2) != 0)) {
    state.SkipWithError("no play scene");
    return;
  }
  engine::FrameStats& stats = play.rt.Service<engine::FrameStats>();
  const std::size_t allocationsBefore = allocations;
  for (auto _ : state) {
    stats.BeginFrame();
    play.Step();
    stats.EndFrame();
  }
  state.counters["allocs"] = double(allocations - allocationsBefore) / double(state.iterations());
  state.counters["draw_median_ms"] = stats.Drawing().median * 1e3;
  state.counters["draw_p99_ms"] = stats.Drawing().p99 * 1e3;
  state.counters["logic_median_us"] = stats.Logic().median * 1e6;
  state.counters["logic_p99_us"] = stats.Logic().p99 * 1e6;
  if (const char* folder = std::getenv("SUSHI_BENCH_SCREENSHOTS")) {
    const std::string name = std::string(folder) + "/drawn_" + std::to_string(state.range(0)) + "x" +
                             std::to_string(state.range(1)) + "_fever" + std::to_string(state.range(2)) +
                             ".png";
    play.rt.Service<engine::Renderer>().SaveScreenshot(name);
  }
}
// Screen width, height, fever light.
BENCHMARK(BM_DrawnPlayFrame)
    ->Args({1080, 1920, 0})
    ->Args({1080, 1920, 1})
    ->Args({540, 960, 0})
    ->Args({540, 960, 1})
    ->Iterations(1200)
    ->Unit(benchmark::kMillisecond);

std::vector<uint8_t> ScreenBytes(engine::Runtime& rt) {
  std::shared_ptr<engine::Texture> screen = rt.Service<engine::Renderer>().ReadScreen();
  const SDL_Surface* pixels = screen ? screen->Surface() : nullptr;
  if (!pixels) return {};
  const auto* bytes = static_cast<const uint8_t*>(pixels->pixels);
  return {bytes, bytes + std::ptrdiff_t(pixels->pitch) * pixels->h};
}

void WriteFrameTable(const std::string& path, const std::vector<float>& draw, const std::vector<float>& logic,
                     const std::vector<engine::Renderer::Stats>& drawn) {
  std::ofstream out(path);
  out << "frame,draw_us,logic_us,sprites,particles,graphics,labels,layouts,copies,stretched_copies,"
         "opaque_insides,turned_copies,stretches_filled\n";
  for (std::size_t i = 0; i < draw.size(); ++i) {
    const engine::Renderer::Stats& s = drawn[i];
    out << i << ',' << draw[i] * 1e6f << ',' << logic[i] * 1e6f << ',' << s.sprites << ',' << s.particles
        << ',' << s.graphics << ',' << s.labels << ',' << s.layouts << ',' << s.copies << ','
        << s.stretchedCopies << ',' << s.opaqueInsides << ',' << s.turnedCopies << ',' << s.stretchesFilled
        << '\n';
  }
  if (!out) std::fprintf(stderr, "could not write %s\n", path.c_str());
}

// The same play drawn in several rounds, from a new runtime each time: what differs between rounds is the
// machine, not the play, so each frame's fastest time over the rounds is what that frame costs, where one
// round's median swings by half with what else the machine runs.
void BM_DrawnPlayFrameFastest(benchmark::State& state) {
  constexpr std::size_t kFrames = 1200;  // as many as BM_DrawnPlayFrame times
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  const bool fever = state.range(2) != 0;
  const int rounds = static_cast<int>(state.range(3));
  std::vector<float> draw(kFrames, std::numeric_limits<float>::infinity()), logic = draw;
  std::vector<double> roundDraw, roundLogic;
  std::vector<engine::Renderer::Stats> drawn(kFrames);  // the same in every round: the same frames
  engine::Replay touches;
  std::vector<uint8_t> lastFrame;
  {
    Play recorded;
    if (!recorded.Start(width, height, fever)) {
      state.SkipWithError("no play scene");
      return;
    }
    engine::ReplayRecorder recorder(recorded.rt, engine::Replay{});
    for (std::size_t frame = 0; frame < kFrames; ++frame) recorded.Step();
    touches = recorder.Recorded();
    lastFrame = ScreenBytes(recorded.rt);
  }
  for (auto _ : state) {
    for (int round = 0; round < rounds; ++round) {
      Play play;
      if (!play.Start(width, height, fever)) {
        state.SkipWithError("no play scene");
        return;
      }
      play.player.reset();
      play.rt.Service<engine::Input>().SetSource(
          std::make_shared<engine::ReplayInputSource>(touches, play.rt));
      engine::FrameStats& stats = play.rt.Service<engine::FrameStats>();
      const engine::Renderer& renderer = play.rt.Service<engine::Renderer>();
      for (std::size_t frame = 0; frame < kFrames; ++frame) {
        stats.BeginFrame();
        play.rt.Step(kFrame);
        stats.EndFrame();
        drawn[frame] = renderer.LastFrame();
      }
      if (ScreenBytes(play.rt) != lastFrame) {
        state.SkipWithError("the replayed play ended on another frame than the recorded one");
        return;
      }
      for (std::size_t frame = 0; frame < kFrames; ++frame) {
        draw[frame] = std::min(draw[frame], stats.DrawTimes()[frame]);
        logic[frame] = std::min(logic[frame], stats.LogicTimes()[frame]);
      }
      roundDraw.push_back(stats.Drawing().median);
      roundLogic.push_back(stats.Logic().median);
    }
  }
  if (const char* folder = std::getenv("SUSHI_BENCH_FRAMES"))
    WriteFrameTable(std::string(folder) + "/frames_" + std::to_string(width) + "x" + std::to_string(height) +
                        "_fever" + std::to_string(int(fever)) + ".csv",
                    draw, logic, drawn);
  const engine::FrameStats::Spread drawing = engine::FrameStats::SpreadOf(draw);
  const engine::FrameStats::Spread logicSpread = engine::FrameStats::SpreadOf(logic);
  state.counters["draw_median_ms"] = drawing.median * 1e3;
  state.counters["draw_p99_ms"] = drawing.p99 * 1e3;
  state.counters["draw_p99_over_median"] = drawing.p99 / drawing.median;
  state.counters["logic_median_us"] = logicSpread.median * 1e6;
  state.counters["logic_p99_us"] = logicSpread.p99 * 1e6;
  // How far the rounds' own medians lie apart: the noise the fastest times take out.
  state.counters["rounds_draw_median_ms_lo"] = *std::min_element(roundDraw.begin(), roundDraw.end()) * 1e3;
  state.counters["rounds_draw_median_ms_hi"] = *std::max_element(roundDraw.begin(), roundDraw.end()) * 1e3;
  state.counters["rounds_logic_median_us_lo"] = *std::min_element(roundLogic.begin(), roundLogic.end()) * 1e6;
  state.counters["rounds_logic_median_us_hi"] = *std::max_element(roundLogic.begin(), roundLogic.end()) * 1e6;
}
// Screen width, height, fever light, rounds.
BENCHMARK(BM_DrawnPlayFrameFastest)
    ->Args({1080, 1920, 0, 8})
    ->Args({1080, 1920, 1, 8})
    ->Args({540, 960, 0, 6})
    ->Args({540, 960, 1, 6})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_PlayFrameLogicAfterSweep(benchmark::State& state) {
  Play play;
  if (!play.Start(1080, 1920, false, false)) {
    state.SkipWithError("no play scene");
    return;
  }
  std::vector<unsigned char> sweep(static_cast<std::size_t>(state.range(0)) << 20);
  engine::FrameStats& stats = play.rt.Service<engine::FrameStats>();
  const std::size_t allocationsBefore = allocations;
  unsigned char value = 0;
  const auto pause = std::chrono::microseconds(state.range(1));
  long switches = 0;
  for (auto _ : state) {
    if (!sweep.empty()) std::memset(sweep.data(), ++value, sweep.size());
    benchmark::DoNotOptimize(sweep.data());
    // Time passing as it does while a frame is drawn, touching nothing: busy, or asleep as a window's
    // frame waits for the display.
    if (state.range(2) != 0)
      std::this_thread::sleep_for(pause);
    else
      for (auto until = std::chrono::steady_clock::now() + pause; std::chrono::steady_clock::now() < until;) {
      }
    rusage before{}, after{};
    getrusage(RUSAGE_THREAD, &before);
    stats.BeginFrame();
    play.Step();
    stats.EndFrame();
    getrusage(RUSAGE_THREAD, &after);
    switches += after.ru_nivcsw - before.ru_nivcsw + after.ru_nvcsw - before.ru_nvcsw;
  }
  state.counters["switches"] = double(switches) / double(state.iterations());
  state.counters["allocs"] = double(allocations - allocationsBefore) / double(state.iterations());
  state.counters["logic_median_us"] = stats.Logic().median * 1e6;
  state.counters["logic_p99_us"] = stats.Logic().p99 * 1e6;
}
// Megabytes written and microseconds waited between frames, asleep or not.
BENCHMARK(BM_PlayFrameLogicAfterSweep)
    ->Args({0, 0, 0})
    ->Args({2, 0, 0})
    ->Args({8, 0, 0})
    ->Args({64, 0, 0})
    ->Args({0, 1000, 0})
    ->Args({0, 2000, 0})
    ->Args({0, 3000, 0})
    ->Args({0, 6000, 0})
    ->Args({0, 6000, 1})
    ->Iterations(1200)
    ->Unit(benchmark::kMicrosecond);

void BM_PlayFrameAgainstRawSdl(benchmark::State& state) {
  Play play;
  if (!play.Start(1080, 1920, state.range(0) != 0)) {
    state.SkipWithError("no play scene");
    return;
  }
  engine::Renderer& renderer = play.rt.Service<engine::Renderer>();
  renderer.DrawFrame();  // uploads done before the recording
  calls.clear();
  recording = true;
  renderer.DrawFrame();
  recording = false;
  const std::map<const void*, SDL_Texture*> textures = PrepareTurnedGeometry(renderer.Target());
  std::vector<double> ours, raw, rawGeometry, ownCopies;
  using Clock = std::chrono::steady_clock;
  auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
  // The three compared take turns at going first: the one that follows SDL's geometry filler finds the
  // caches full of its work, the others find them full of the same frame's pictures.
  for (int first = 0; auto _ : state) {
    auto t0 = Clock::now();
    Replay(renderer.Target(), Turned::Geometry, Upright::Sdl, textures);
    auto t1 = Clock::now();
    rawGeometry.push_back(ms(t1 - t0));
    for (int turn = 0; turn < 3; ++turn) {
      const int which = (first + turn) % 3;
      auto start = Clock::now();
      if (which == 0) {
        renderer.DrawFrame();
        SDL_RenderFlush(renderer.Target());
      } else {
        Replay(renderer.Target(), Turned::Copy, which == 1 ? Upright::Sdl : Upright::Copy, textures);
      }
      (which == 0 ? ours : which == 1 ? raw : ownCopies).push_back(ms(Clock::now() - start));
    }
    first = (first + 1) % 3;
  }
  if (const char* folder = std::getenv("SUSHI_BENCH_SCREENSHOTS")) {
    const std::string name =
        std::string(folder) + "/against_raw_fever" + std::to_string(state.range(0)) + "_";
    auto save = [&](const char* what) {
      if (std::shared_ptr<engine::Texture> screen = renderer.ReadScreen())
        IMG_SavePNG(screen->Surface(), (name + what + ".png").c_str());
    };
    renderer.DrawFrame();
    save("ours");
    Replay(renderer.Target(), Turned::Copy, Upright::Sdl, textures);
    save("raw");
    Replay(renderer.Target(), Turned::Geometry, Upright::Sdl, textures);
    save("raw_sdl_geometry");
  }
  for (auto& [source, texture] : textures) SDL_DestroyTexture(texture);
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  state.counters["ours_ms"] = median(ours);
  state.counters["raw_ms"] = median(raw);
  state.counters["raw_sdl_geometry_ms"] = median(rawGeometry);
  state.counters["ratio"] = median(ours) / median(raw);
  state.counters["ratio_sdl_geometry"] = median(ours) / median(rawGeometry);
  state.counters["ratio_own_copies"] = median(ours) / median(ownCopies);
  state.counters["sdl_calls"] = static_cast<double>(calls.size());
  state.counters["turned_copies"] = static_cast<double>(
      std::count_if(calls.begin(), calls.end(), [](const Call& k) { return k.kind == Call::Turned; }));
  state.counters["stretched_copies"] = static_cast<double>(
      std::count_if(calls.begin(), calls.end(), [](const Call& k) { return k.kind == Call::Stretched; }));
  state.counters["upright_copies"] = static_cast<double>(
      std::count_if(calls.begin(), calls.end(), [](const Call& k) { return k.kind == Call::Upright; }));
}
BENCHMARK(BM_PlayFrameAgainstRawSdl)->Arg(0)->Arg(1)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
