/*
 * Draws the scene tree through one SDL renderer, a frame at a time. A frame gathers sprites,
 * particle systems and canvases into one sorted list, plays that list for each camera, then puts
 * the canvases without a camera and the ad panels on top; what time is left goes to the picture
 * loader. Quads collect in a shared batch while text, ads and read-backs go to SDL directly, so
 * the batch must be flushed before any of those. Nothing is drawn until a target is attached, and
 * Detach lets go of what was made on the target before the target itself.
 */
#include "engine/render/Renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/Camera.h"
#include "engine/FrameStats.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/SpriteRenderer.h"
#include "engine/ads/AdService.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/PictureLoader.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TurnedCopy.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/TextDraw.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/Text.h"
#include "engine/world/PictureDecoder.h"
#include "engine/world/SortingLayers.h"
#include "engine/world/SpriteLibrary.h"

namespace engine {
namespace {

constexpr SDL_FPoint kFullUv[4] = {
    {0, 1}, {0, 0}, {1, 0}, {1, 1}};  // bottom-left, top-left, top-right, bottom-right
// Counted in frames, and used twice: as the interval between prunes and as the age past which a
// label's layout is dropped. A label no longer drawn therefore goes 121 to 240 frames after its
// last use.
constexpr long kPruneEvery = 120;
constexpr auto kAheadBudget = std::chrono::milliseconds(4);
// The work ahead takes spare time: less once the drawing has used this much of the frame, though always a
// little, so that it goes on where every frame is slow.
constexpr auto kDrawingShare = std::chrono::milliseconds(10);
constexpr auto kLeastAhead = std::chrono::milliseconds(1);

// The factors multiply: an _Alpha of 0.5 with a _Dissolve of 0.25 gives 0.5 x 0.75 = 0.375. Only
// _Dissolve is clamped here; a product outside 0 to 1 is clamped later, by Channel.
float MaterialAlpha(const Material* m) {
  if (!m) return 1;
  float a = 1;
  if (m->HasFloat("_Alpha")) a *= m->GetFloat("_Alpha");
  if (m->HasFloat("_ParentAlpha")) a *= m->GetFloat("_ParentAlpha");
  if (m->HasFloat("_Dissolve")) a *= 1 - std::clamp(m->GetFloat("_Dissolve"), 0.0f, 1.0f);
  return a;
}

SDL_BlendMode MaterialBlend(const Material* m) {
  return m && m->shader.find("Additive") != std::string::npos ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

// Opaque pictures drawn at full opacity are copied, not blended.
SDL_BlendMode BlendFor(SDL_BlendMode blend, const Texture* texture, SDL_Color color) {
  const bool opaque = texture ? texture->opaque : true;  // no texture: flat colour
  // The test is on the rounded byte, so an alpha of 0.999 (254.7, rounded to 255) counts as full
  // opacity. Additive drawing passes through unchanged.
  return blend == SDL_BLENDMODE_BLEND && opaque && color.a == 255 ? SDL_BLENDMODE_NONE : blend;
}

// Clamps before scaling, so out-of-range colours saturate instead of wrapping round: 1.2 gives
// 255, and 0.5 gives 128.
Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

SDL_Color ToColor(glm::vec4 c, float alpha) {
  return {Channel(c.x), Channel(c.y), Channel(c.z), Channel(c.w * alpha)};
}

// Texture coordinates of a region given in pixels from the bottom left, in the corner order of kFullUv.
void RegionUv(Rect uv, SDL_FPoint out[4]) {
  // For uv {0, 0.25, 0.5, 0.5}, u runs from 0 to 0.5, `top` is 1 - 0.75 = 0.25 and `bottom` is
  // 0.75: the region counts upwards and the texture downwards.
  float u0 = uv.x, u1 = uv.x + uv.width;
  float top = 1 - (uv.y + uv.height), bottom = 1 - uv.y;
  out[0] = {u0, bottom};
  out[1] = {u0, top};
  out[2] = {u1, top};
  out[3] = {u1, bottom};
}

// The index fills the high 32 bits and the generation the low ones, so a slot in use again under a
// new generation gets a new key and cannot pick up the old object's cached label. Null gives 0,
// which stands for "no camera" in label keys.
uint64_t SlotKey(const Tracked* t) {
  if (!t) return 0;
  SlotId id = t->Slot();
  return (uint64_t(id.index) << 32) | id.generation;
}

TextLayout::HorizontalAlign Horizontal(TextAlignment a) {
  switch (a) {
    case TextAlignment::Top:
    case TextAlignment::Center:
    case TextAlignment::Bottom:
      return TextLayout::HorizontalAlign::Center;
    case TextAlignment::TopRight:
    case TextAlignment::Right:
    case TextAlignment::BottomRight:
      return TextLayout::HorizontalAlign::Right;
    default:
      return TextLayout::HorizontalAlign::Left;
  }
}

TextLayout::VerticalAlign Vertical(TextAlignment a) {
  switch (a) {
    case TextAlignment::Left:
    case TextAlignment::Center:
    case TextAlignment::Right:
      return TextLayout::VerticalAlign::Middle;
    case TextAlignment::BottomLeft:
    case TextAlignment::Bottom:
    case TextAlignment::BottomRight:
      return TextLayout::VerticalAlign::Bottom;
    default:
      return TextLayout::VerticalAlign::Top;
  }
}

// Compares each option that DrawLabel sets. An option added there must be added here too, or a
// label keeps its old layout when that option changes. The floats are compared exactly, so any
// change of size on screen means a new layout.
bool SameOptions(const TextLayout::Options& a, const TextLayout::Options& b) {
  return a.fontSize == b.fontSize && a.width == b.width && a.height == b.height &&
         a.horizontal == b.horizontal && a.vertical == b.vertical && a.wordWrap == b.wordWrap &&
         a.emScale == b.emScale && a.lineSpacing == b.lineSpacing && a.autoShrink == b.autoShrink &&
         a.minFontSize == b.minFontSize && a.unitScale == b.unitScale;
}

glm::vec2 Apply(const glm::mat4& m, float x, float y) { return glm::vec2(m * glm::vec4(x, y, 0, 1)); }

}  // namespace

// Both hooks look the loader up when they are called, not here. They hold `this`, which holds
// because the cache is the renderer's own member.
Renderer::Renderer(Runtime& runtime) : runtime_(runtime) {
  runtime_.AddSystem(FramePhase::Render, *this);
  textures_.SetDecoder([this](Texture& texture) {
    ++stats_.decodes;
    return runtime_.Service<PictureLoader>().Decode(texture);
  });
  textures_.SetLater([this](const std::shared_ptr<Texture>& texture, int level) {
    runtime_.Service<PictureLoader>().Soon(texture, level);
  });
}

// Leaves the runtime's systems first, so that no frame can be stepped while the target is being
// taken apart.
Renderer::~Renderer() {
  runtime_.RemoveSystem(*this);
  Detach();
}

FontLibrary& Renderer::Fonts() {
  // Made on first use and kept through Detach: only the drawing side of the text belongs to one
  // SDL renderer.
  if (!fonts_) fonts_ = std::make_unique<FontLibrary>();
  return *fonts_;
}

void Renderer::Attach(SDL_Renderer* target, SDL_Rect screenArea) {
  // Attaching the same target again only moves or resizes the screen area; its textures and cached
  // text stay. A different target first drops everything made on the old one.
  if (target != target_) {
    Detach();
    target_ = target;
    textures_.SetRenderer(target);
    batch_.SetRenderer(target);
    textDraw_ = std::make_unique<TextDraw>(Fonts(), target);
  }
  SetScreenArea(screenArea);
}

void Renderer::SetScreenArea(SDL_Rect screenArea) {
  // Only a change of size drops the labels. Moving the area, as when the side bars change, keeps
  // them.
  if (screenArea.w != screenArea_.w || screenArea.h != screenArea_.h) {
    // Labels come back at the new pixel sizes; the old glyph sizes would only pile up.
    labels_.clear();
    if (textDraw_) textDraw_->Clear();
  }
  screenArea_ = screenArea;
}

bool Renderer::UseOffscreen() {
  const Screen& screen = runtime_.screen;
  auto offscreen = OffscreenTarget::Create(screen.width, screen.height);
  // Failing here leaves the renderer as it was: the earlier target, if there is one, has not been
  // touched yet.
  if (!offscreen) {
    Log::Error("Cannot make an offscreen image of " + std::to_string(screen.width) + "x" +
               std::to_string(screen.height) + ": " + SDL_GetError());
    return false;
  }
  // Attach has to come before the new target is stored. It calls Detach, which resets
  // `offscreen_`, and would destroy the new image if that were already in there.
  Attach(offscreen->Renderer(), {0, 0, screen.width, screen.height});
  offscreen_ = std::move(offscreen);
  return true;
}

void Renderer::Detach() {
  if (!target_) return;
  // The users of the SDL renderer let go of it first and `offscreen_` is reset last, because an
  // offscreen target owns the renderer that the textures were made on. Calling Detach twice is
  // harmless: the second call stops at the null target.
  batch_.SetRenderer(nullptr);
  textDraw_.reset();
  textures_.SetRenderer(nullptr);
  ClearTargets();
  labels_.clear();
  adPictures_.clear();  // prepared again for the next output
  target_ = nullptr;
  offscreen_.reset();
  screenArea_ = {0, 0, 0, 0};
}

void Renderer::ClearTargets() {
  for (auto& [key, entry] : targets_)
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  targets_.clear();
}

void Renderer::Step(Runtime&) {
  if (!target_) return;
  const auto start = std::chrono::steady_clock::now();
  DrawFrame();
  // The rest of the frame's share goes to the pictures of the scenes (and ads) to come.
  const auto now = std::chrono::steady_clock::now();
  // Counting from the start of the frame: drawing that took 3 ms leaves the full 4 ms, until 7.
  // Drawing of 8 ms leaves 2, until 10. Drawing of 15 ms is past the share and still gives 1,
  // until 16.
  runtime_.Service<PictureLoader>().Step(
      textures_, AheadScale(),
      std::max(now + kLeastAhead, std::min(now + kAheadBudget, start + kDrawingShare)));
  // The time reported covers the loader's work as well as the drawing, since it is measured from
  // `start` after both. FrameStats is optional.
  if (auto* stats = runtime_.FindService<FrameStats>())
    stats->AddDrawTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

float Renderer::AheadScale() const {
  // The reference screen is 1920 pixels high.
  return batch_.Software() ? float(screenArea_.h) / 1920.0f : 1.0f;
}

void Renderer::PrepareFirstFrame() {
  if (!target_) return;
  runtime_.Service<PictureLoader>().PrepareLoaded(textures_, AheadScale());
}

// Finds or makes the SDL texture behind a RenderTexture. A failure is stored as a null texture, so
// later frames get null at once without trying again, and the warning is logged a single time.
SDL_Texture* Renderer::TargetTexture(const std::shared_ptr<RenderTexture>& texture) {
  auto it = targets_.find(texture.get());
  if (it != targets_.end()) {
    // The map is keyed by address, which a new RenderTexture may share with one already freed.
    // Neither owner coming before the other means that both share one control block and are the
    // same object; otherwise the entry is stale and is replaced.
    if (!it->second.owner.owner_before(texture) && !texture.owner_before(it->second.owner))
      return it->second.texture;
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    targets_.erase(it);
  }
  SDL_Texture* made = nullptr;
  if (SDL_RenderTargetSupported(target_)) {
    made = SDL_CreateTexture(target_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, texture->Width(),
                             texture->Height());
  }
  if (made) {
    // A new target texture has undefined contents, so it is cleared to transparent. This leaves
    // SDL pointed at the new texture; the caller sets the target it wants afterwards.
    SDL_SetRenderTarget(target_, made);
    SDL_SetRenderDrawColor(target_, 0, 0, 0, 0);
    SDL_RenderClear(target_);
  } else if (!warnedTargets_) {
    warnedTargets_ = true;
    Log::Warning(std::string("Cameras cannot draw into textures here: ") + SDL_GetError());
  }
  targets_.emplace(texture.get(), TargetEntry{texture, made});
  return made;
}

void Renderer::Prune() {
  textures_.Prune(frame_);
  // The weak owner has expired once the last holder of the RenderTexture lets go, and only then is
  // its SDL texture destroyed.
  std::erase_if(targets_, [](auto& pair) {
    if (!pair.second.owner.expired()) return false;
    if (pair.second.texture) SDL_DestroyTexture(pair.second.texture);
    return true;
  });
  std::erase_if(labels_, [&](auto& pair) { return frame_ - pair.second.usedFrame > kPruneEvery; });
}

// Tells the batch and the text which surface lies behind the current SDL target, so that they can
// write to it themselves. It must follow each change of target: null while drawing into a texture,
// else pixels would land on the screen.
void Renderer::SetTargetPixels(SDL_Surface* pixels) {
  batch_.SetTargetPixels(pixels);
  if (textDraw_) textDraw_->SetTargetPixels(batch_.Software() ? pixels : nullptr);
}

SDL_Surface* Renderer::ScreenPixels() const {
  if (offscreen_) return offscreen_->Surface();
  // A software renderer on a window draws into the window's surface.
  SDL_Window* window = SDL_RenderGetWindow(target_);
  if (!window || !batch_.Software()) return nullptr;
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(target_, &w, &h);
  // The window's surface is used only while it matches the renderer's output size; just after a
  // resize the two can differ. Callers take null to mean that drawing has to go through SDL.
  return surface && surface->w == w && surface->h == h ? surface : nullptr;
}

// ---- gathering ------------------------------------------------------------------------------------------

void Renderer::Gather() {
  items_.clear();
  corners_.clear();
  quads_.clear();
  screenCanvases_.clear();
  // What may draw changes only with the tree: the walk's findings are kept while it stays the same, and
  // each frame reads only their state. The walk waits on objects scattered over the heap, most of which
  // draw nothing.
  if (drawablesVersion_ != runtime_.TreeVersion()) {
    FindDrawables(drawables_);
    drawablesVersion_ = runtime_.TreeVersion();
  } else {
#ifndef NDEBUG
    std::vector<Drawable> walked;
    FindDrawables(walked);
    ENGINE_CHECK(walked == drawables_,
                 "the tree changed without Runtime::TreeChanged(): call it where objects or components are "
                 "made, destroyed, moved or reordered, or become live or not");
#endif
  }
  // While one component is read, the one four places further on is already being fetched from
  // memory. The first four get no such help.
  constexpr std::size_t kAhead = 4;
  for (std::size_t i = 0; i < drawables_.size(); ++i) {
    if (i + kAhead < drawables_.size()) drawables_[i + kAhead].component->Prefetch();
    GatherDrawable(drawables_[i]);
  }
  // Within a layer and order, greater z is drawn first, so an item at z 1 lies over one at z 5. On
  // equal z canvases follow the rest, and remaining ties keep the order of the walk, for which the
  // sort must be stable. Items refer to their corners by index, so sorting them leaves `corners_`
  // and `quads_` valid.
  std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.z != b.z) return a.z > b.z;
    return (a.kind == Kind::Canvas) < (b.kind == Kind::Canvas);
  });
}

// The order of this walk settles ties in the sort: the scenes in their own order, the persistent
// scene last.
void Renderer::FindDrawables(std::vector<Drawable>& out) {
  out.clear();
  SceneManager& scenes = runtime_.scenes;
  for (int i = 0; i < scenes.SceneCount(); ++i)
    for (SceneObject* root : scenes.GetSceneAt(i)->RootObjects()) FindDrawables(*root, out);
  for (SceneObject* root : scenes.PersistentScene().RootObjects()) FindDrawables(*root, out);
}

void Renderer::FindDrawables(SceneObject& object, std::vector<Drawable>& out) {
  // Stopping here leaves out the whole subtree, not just this object.
  if (!object.ActiveInHierarchy() || object.IsPendingDestroy()) return;
  object.PrefetchForWalk();
  for (const auto& owned : object.AllComponents()) {
    Component* c = owned.get();
    if (!c->IsActiveAndEnabled()) continue;
    // An object's own components are listed before those of its children, so where all sort keys
    // are equal a child is drawn over its parent.
    if (ComponentCast<SpriteRenderer>(c))
      out.push_back({Kind::Sprite, c});
    else if (ComponentCast<ParticleSystem>(c))
      out.push_back({Kind::Particles, c});
    else if (ComponentCast<Canvas>(c))
      out.push_back({Kind::Canvas, c});
  }
  object.PrefetchChildrenForWalk();
  for (SceneObject* child : object.WalkChildren()) FindDrawables(*child, out);
}

void Renderer::GatherDrawable(const Drawable& drawable) {
  SceneObject& object = drawable.component->Object();
  switch (drawable.kind) {
    case Kind::Sprite: {
      auto* sr = static_cast<SpriteRenderer*>(drawable.component);
      const Sprite* sprite = sr->sprite.get();
      // A sprite with no picture or an empty region is left out here, so later stages may use
      // `sprite->texture` without testing it.
      if (!sprite || !sprite->texture || sprite->region.width <= 0 || sprite->region.height <= 0) return;
      if (!TextureCache::Drawable(*sprite->texture)) return;
      glm::mat4 m = object.transform.LocalToWorld();
      glm::vec2 pivot = sprite->PivotPixels();
      float ppu = sprite->pixelsPerUnit;
      // The pivot becomes the origin. A region 200 pixels wide with its pivot at 50 and 100 pixels
      // a unit runs from -0.5 to 1.5; flipped, it runs from 0.5 to -1.5.
      float x0 = -pivot.x / ppu, x1 = (sprite->region.width - pivot.x) / ppu;
      float y0 = -pivot.y / ppu, y1 = (sprite->region.height - pivot.y) / ppu;
      // A flip mirrors the quad about the pivot while its texture coordinates stay.
      if (sr->flipX) x0 = -x0, x1 = -x1;
      if (sr->flipY) y0 = -y0, y1 = -y1;
      // Each sprite adds exactly four corners and one quad, and nothing else adds to either list.
      // The drawing relies on this when it finds the quad as `first / 4`.
      int first = static_cast<int>(corners_.size());
      for (glm::vec2 p : {glm::vec2(x0, y0), glm::vec2(x0, y1), glm::vec2(x1, y1), glm::vec2(x1, y0)})
        corners_.push_back(glm::vec3(m * glm::vec4(p, 0, 1)));
      Quad q;
      RegionUv(sprite->UvRect(), q.uv);
      q.color = ToColor(sr->color, MaterialAlpha(sr->material.get()));
      q.blend = BlendFor(MaterialBlend(sr->material.get()), sprite->texture.get(), q.color);
      quads_.push_back(q);
      items_.push_back({Kind::Sprite, SortingLayers::Index(sr->sortingLayerName), sr->sortingOrder, m[3].z,
                        static_cast<int>(items_.size()), sr, first});
      return;
    }
    case Kind::Particles: {
      auto* ps = static_cast<ParticleSystem*>(drawable.component);
      if (ps->Particles().empty()) return;
      items_.push_back({Kind::Particles, SortingLayers::Index(ps->sortingLayerName), ps->sortingOrder,
                        object.transform.Position().z, static_cast<int>(items_.size()), ps, -1});
      return;
    }
    case Kind::Canvas: {
      auto* canvas = static_cast<Canvas*>(drawable.component);
      // Nested canvases are not items of their own: their graphics are reached through the root
      // when it is drawn.
      if (!canvas->IsRootCanvas()) return;
      canvas->Refresh();
      // A canvas without a camera stays out of the sorted list. It is drawn once, after all
      // cameras, and so lies over the whole scene.
      if (!canvas->GetCamera()) {
        screenCanvases_.push_back(canvas);
        return;
      }
      items_.push_back({Kind::Canvas, SortingLayers::Index(canvas->sortingLayerName), canvas->sortingOrder,
                        object.transform.Position().z, static_cast<int>(items_.size()), canvas, -1});
      return;
    }
  }
}

// ---- drawing --------------------------------------------------------------------------------------------

void Renderer::DrawFrame() {
  if (!target_) return;
  const Screen& screen = runtime_.screen;
  // An offscreen image follows the screen's size by being made anew, which also drops the cached
  // textures and labels. If that fails the frame is skipped.
  if (offscreen_ && (offscreen_->Width() != screen.width || offscreen_->Height() != screen.height)) {
    if (!UseOffscreen()) return;
  }
  // Counted up before anything is drawn, because DrawLabel reads a `usedFrame` of 0 as a label
  // that has no layout yet.
  ++frame_;
  stats_ = {};
  batch_.ResetCalls();
  Gather();

  std::vector<Camera*> cameras = Camera::AllCameras(runtime_);
  ClearScreen(cameras);
  // The targets that already have their background in this frame, by address; null stands for the
  // screen.
  std::vector<const void*> cleared;
  for (Camera* camera : cameras) DrawCamera(*camera, cleared);

  if (!screenCanvases_.empty()) {
    SDL_SetRenderTarget(target_, nullptr);
    SDL_RenderSetViewport(target_, &screenArea_);
    SetTargetPixels(ScreenPixels());
    View view;
    view.size = {float(screenArea_.w), float(screenArea_.h)};
    // Unlike the items in the world, these ignore z: layer, then order, then the order of
    // gathering.
    std::stable_sort(screenCanvases_.begin(), screenCanvases_.end(), [](Canvas* a, Canvas* b) {
      int la = SortingLayers::Index(a->sortingLayerName), lb = SortingLayers::Index(b->sortingLayerName);
      return la != lb ? la < lb : a->sortingOrder < b->sortingOrder;
    });
    for (Canvas* canvas : screenCanvases_) DrawCanvas(*canvas, view);
    batch_.Flush();
  }
  // The last camera may have left SDL pointed at a texture with a viewport of its own, so target,
  // viewport and surface are set again before the ads.
  SDL_SetRenderTarget(target_, nullptr);
  SDL_RenderSetViewport(target_, &screenArea_);
  SetTargetPixels(ScreenPixels());
  DrawAdPanels();
  // Read after the ad panels, because quads still waiting in the batch are sent when those flush
  // it.
  stats_.geometryCalls = batch_.Calls();
  stats_.copies = batch_.Copies();
  stats_.stretchedCopies = batch_.StretchedCopies();
  stats_.opaqueInsides = batch_.OpaqueInsides();
  stats_.turnedCopies = batch_.TurnedCopies();
  stats_.stretchesFilled = batch_.StretchesFilled();
  // The window's surface may be replaced between frames, so no pointer to it is kept past the end
  // of this one.
  SetTargetPixels(nullptr);
  if (frame_ % kPruneEvery == 0) Prune();
}

void Renderer::ClearScreen(const std::vector<Camera*>& cameras) {
  SDL_SetRenderTarget(target_, nullptr);
  // No viewport means the whole output, including the bars beside the screen area that no camera
  // reaches.
  SDL_RenderSetViewport(target_, nullptr);
  SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(target_, 0, 0, 0, 255);
  // The first camera into the screen fills its viewport with its background; black is needed only where
  // that does not reach.
  const Screen& screen = runtime_.screen;
  auto first = std::find_if(cameras.begin(), cameras.end(), [](Camera* c) { return !RenderTexture::Of(*c); });
  Rect px = first != cameras.end() ? (*first)->PixelRect() : Rect{};
  // The whole screen must lie inside the camera's rectangle. With no camera drawing to the screen
  // the rectangle is empty, which fails the size test and leads to a full clear.
  const bool covered = px.x <= 0 && px.y <= 0 && px.x + px.width >= float(screen.width) &&
                       px.y + px.height >= float(screen.height) && px.width > 0 && px.height > 0;
  if (!covered) {
    SDL_RenderClear(target_);
    return;
  }
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(target_, &w, &h);
  const SDL_Rect& a = screenArea_;
  // In an output of 1000 x 600 with a screen area of {100, 0, 800, 600}, the top and bottom bars
  // have no height and are skipped; the left bar is {0, 0, 100, 600} and the right one {900, 0,
  // 100, 600}.
  const SDL_Rect bars[4] = {{0, 0, w, a.y},
                            {0, a.y + a.h, w, h - a.y - a.h},
                            {0, a.y, a.x, a.h},
                            {a.x + a.w, a.y, w - a.x - a.w, a.h}};
  for (const SDL_Rect& bar : bars)
    if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(target_, &bar);
}

void Renderer::DrawAdText(const std::string& text, SDL_FRect box, float size, SDL_Color color) {
  TextLayout::Options options;
  // Leaves a margin of 4 pixels on each side, which is why the text is drawn 4 pixels in from the
  // corner. `layout_` and `textDraw_` must exist by now; DrawAdPanels sees to both before it draws
  // a panel.
  options.width = box.w - 8;
  options.height = box.h - 8;
  options.fontSize = size;
  options.horizontal = TextLayout::HorizontalAlign::Center;
  options.vertical = TextLayout::VerticalAlign::Middle;
  options.wordWrap = true;
  options.autoShrink = true;
  TextLayout::Result result = layout_->Layout(RichText::Plain(text), options);
  TextDraw::Params params;
  params.color = color;
  textDraw_->Draw(result, box.x + 4, box.y + 4, params);
}

void Renderer::KeepAdPictures(const AdService& ads, const std::vector<AdPanel>& panels) {
  ads.UpcomingPictures(upcoming_);
  // A picture on screen is kept even when it is no longer among the upcoming ones. Without this it
  // would be dropped below while its panel still shows.
  for (const AdPanel& panel : panels)
    if (!panel.picture.empty() &&
        std::find(upcoming_.begin(), upcoming_.end(), panel.picture) == upcoming_.end())
      upcoming_.push_back(panel.picture);
  std::erase_if(adPictures_, [this](const auto& pair) {
    return std::find(upcoming_.begin(), upcoming_.end(), pair.first) == upcoming_.end();
  });
  for (const std::string& name : upcoming_) {
    if (adPictures_.contains(name)) continue;
    std::shared_ptr<Sprite> sprite = runtime_.Service<SpriteLibrary>().Get(name);
    if (!sprite || !sprite->texture || sprite->texture->file.empty()) continue;
    // The ad gets a Texture of its own, with the file and size of the sprite's but no pixels yet.
    // Its loading and lifetime then depend on `adPictures_` and not on who else uses the sprite.
    auto picture = std::make_shared<Texture>();
    picture->name = sprite->texture->name;
    picture->width = sprite->texture->width;
    picture->height = sprite->texture->height;
    picture->file = sprite->texture->file;
    // Stored before the loader is asked: the loader leaves alone a picture that nothing else holds
    // when its turn comes, and this map is the holder.
    adPictures_.emplace(name, picture);
    // Drawn at their own size or less, from the full picture only.
    runtime_.Service<PictureLoader>().Ahead(picture, false);
  }
}

bool Renderer::DrawAdPicture(const std::string& name, SDL_FRect box) {
  std::shared_ptr<Sprite> sprite = runtime_.Service<SpriteLibrary>().Get(name);
  auto held = adPictures_.find(name);
  SDL_Texture* texture = sprite && held != adPictures_.end() ? textures_.Get(held->second) : nullptr;
  // False sends the caller to its text version, so a picture that is not ready leaves a readable
  // panel.
  if (!texture || sprite->region.width <= 0 || sprite->region.height <= 0) return false;
  // Cover the panel, cropping the picture's overflow evenly (regions count from the bottom left).
  const Rect& r = sprite->region;
  // For a box of 320 x 50 and a region of 640 x 200 the factors are 0.5 and 0.25. The larger one
  // fills the box, so 640 x 100 of the region is used, with 50 rows cropped above and 50 below.
  const float scale = std::max(box.w / r.width, box.h / r.height);
  const float w = box.w / scale, h = box.h / scale;
  SDL_Rect src{int(std::lround(r.x + (r.width - w) / 2)),
               int(std::lround(float(sprite->texture->height) - r.y - r.height + (r.height - h) / 2)),
               int(std::lround(w)), int(std::lround(h))};
  // Opaque, it is copied: the same pixels as blending it, at a fraction of the cost.
  SDL_SetTextureBlendMode(texture, held->second->opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_RenderCopyF(target_, texture, &src, &box);
  return true;
}

void Renderer::DrawAdPanels() {
  AdService* ads = runtime_.FindService<AdService>();
  if (!ads || !textDraw_) {
    // With no ads there is nothing to compare against, so the kept drawings are let go.
    keptPanels_.clear();
    return;
  }
  std::vector<AdPanel> panels = ads->Panels();
  KeepAdPictures(*ads, panels);
  std::vector<KeptPanel> kept;
  if (!panels.empty()) {
    // Panels are drawn with direct SDL calls, so quads still in the batch must go out first or
    // they would land on top.
    batch_.Flush();
    if (!layout_) layout_ = std::make_unique<TextLayout>(Fonts());
  }
  SDL_Surface* screen = panels.empty() ? nullptr : ScreenPixels();
  const float screenHeight = float(runtime_.screen.height);
  for (const AdPanel& panel : panels) {
    // Panels are in screen pixels with the origin at the bottom left; the viewport is the screen, y down.
    SDL_FRect box{panel.rect.x, screenHeight - panel.rect.y - panel.rect.height, panel.rect.width,
                  panel.rect.height};
    // An opaque picture that is ready covers the whole panel: nothing under it would show.
    auto held = panel.kind == AdPanelKind::CloseControl || panel.picture.empty()
                    ? adPictures_.end()
                    : adPictures_.find(panel.picture);
    const bool covered = held != adPictures_.end() && held->second->opaque && textures_.Has(held->second, 0);
    // A covered panel's pixels are its own, and it stays the same for seconds on end: its drawing is kept
    // and copied back while it does, a fraction of the cost of its picture, bands and texts.
    SDL_Rect area{};
    // Only a panel that is fully opaque and lies on whole pixels can be kept. With anything
    // see-through, the saved pixels would hold an old picture of the scene beneath.
    if (!covered || !KeepableArea(screen, box, area)) {
      DrawAdPanel(panel, box, covered);
      continue;
    }
    // A changed text, such as a countdown, fails the match and the panel is drawn again. `enabled`
    // is not compared because only the close control's look depends on it, and a close control is
    // never covered.
    auto same = std::find_if(keptPanels_.begin(), keptPanels_.end(), [&](const KeptPanel& k) {
      return SDL_RectEquals(&k.area, &area) && k.panel.kind == panel.kind && k.panel.title == panel.title &&
             k.panel.text == panel.text && k.panel.picture == panel.picture;
    });
    if (same != keptPanels_.end()) {
      SDL_RenderFlush(target_);  // what SDL has queued lands under the blit
      SDL_BlitSurface(static_cast<SDL_Surface*>(same->pixels.get()), nullptr, screen, &area);
      ++stats_.adPanelsKept;
      // The entry is moved out before it is erased, since erasing makes `same` invalid. Entries
      // that no panel claims are dropped when the loop is over.
      kept.push_back(std::move(*same));
      keptPanels_.erase(same);
      continue;
    }
    DrawAdPanel(panel, box, covered);
    // SDL may still be holding the panel's drawing in its queue; it has to reach the surface
    // before the rows are copied out of it.
    SDL_RenderFlush(target_);
    SDL_Surface* pixels = nullptr;
    {
      std::lock_guard lock(PictureDecoder::SurfaceMutex());
      pixels = SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, screen->format->format);
    }
    // The panel is already on screen at this point. Without a surface it is merely drawn in full
    // again next time.
    if (!pixels) continue;
    // A new surface whose format has alpha blends by default; the kept panel must be copied back
    // exactly as it was.
    SDL_SetSurfaceBlendMode(pixels, SDL_BLENDMODE_NONE);
    // Copied row by row, because the two surfaces may have different pitches. The factor of 4
    // bytes a pixel is what KeepableArea has checked.
    for (int y = 0; y < area.h; ++y)
      std::memcpy(static_cast<uint8_t*>(pixels->pixels) + std::ptrdiff_t(y) * pixels->pitch,
                  static_cast<const uint8_t*>(screen->pixels) + std::ptrdiff_t(area.y + y) * screen->pitch +
                      std::ptrdiff_t(area.x) * 4,
                  std::size_t(area.w) * 4);
    kept.push_back(KeptPanel{panel, area, PictureDecoder::Own(pixels)});
  }
  // Only what is on screen now is kept.
  keptPanels_ = std::move(kept);
}

bool Renderer::KeepableArea(const SDL_Surface* screen, SDL_FRect box, SDL_Rect& area) const {
  // Whole pixels only: at a fraction, which pixels the panel's edges fill is the blitter's choice.
  if (!screen || screen->format->BytesPerPixel != 4 || SDL_MUSTLOCK(screen)) return false;
  // A box at x = 10.5 is refused, as is an empty one.
  if (box.x != std::floor(box.x) || box.y != std::floor(box.y) || box.w != std::floor(box.w) ||
      box.h != std::floor(box.h) || box.w <= 0 || box.h <= 0)
    return false;
  // Moves the box from the screen area to the surface. A panel that reaches past the surface is
  // refused, because the row copies do no clipping of their own.
  area = {screenArea_.x + int(box.x), screenArea_.y + int(box.y), int(box.w), int(box.h)};
  return area.x >= 0 && area.y >= 0 && area.x + area.w <= screen->w && area.y + area.h <= screen->h;
}

void Renderer::DrawAdPanel(const AdPanel& panel, SDL_FRect box, bool covered) {
  const bool close = panel.kind == AdPanelKind::CloseControl;
  const bool full = panel.kind == AdPanelKind::Interstitial || panel.kind == AdPanelKind::RewardedVideo;
  SDL_Color fill{34, 44, 82, 235}, edge{255, 208, 64, 255};
  if (full) fill = {16, 18, 30, 245};
  if (close) fill = panel.enabled ? SDL_Color{236, 236, 236, 255} : SDL_Color{90, 90, 96, 255};
  SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_BLEND);
  // A covered panel needs no fill: its opaque picture overwrites every pixel of the box.
  if (!covered) {
    SDL_SetRenderDrawColor(target_, fill.r, fill.g, fill.b, fill.a);
    SDL_RenderFillRectF(target_, &box);
  }
  const bool pictured = !close && !panel.picture.empty() && DrawAdPicture(panel.picture, box);
  SDL_SetRenderDrawColor(target_, edge.r, edge.g, edge.b, edge.a);
  // Three nested outlines of one pixel each make an edge 3 pixels thick, which is why the bands
  // below start 3 pixels in.
  for (float inset = 0; inset < 3; ++inset) {
    SDL_FRect border{box.x + inset, box.y + inset, box.w - 2 * inset, box.h - 2 * inset};
    SDL_RenderDrawRectF(target_, &border);
  }
  if (close) {
    DrawAdText(panel.text, box, std::clamp(box.h * 0.5f, 10.0f, 64.0f), {20, 20, 20, 255});
    return;
  }
  if (!pictured) {
    std::string text = panel.text.empty() ? panel.title : panel.title + "\n" + panel.text;
    DrawAdText(text, box, std::clamp(box.h * 0.3f, 10.0f, 64.0f), {255, 255, 255, 255});
    return;
  }
  // A pictured house ad: its title on a dark band (beside the picture's left third on a banner), the
  // countdown on a band at the top, and the small mark that says it is an ad.
  const bool banner = panel.kind == AdPanelKind::Banner;
  // A banner of 320 x 50 at the origin gets a band from x = 115.2, 201.8 wide and 44 high. Other
  // panels get one across their lowest fifth.
  SDL_FRect band = banner ? SDL_FRect{box.x + box.w * 0.36f, box.y + 3, box.w * 0.64f - 3, box.h - 6}
                          : SDL_FRect{box.x + 3, box.y + box.h * 0.8f, box.w - 6, box.h * 0.2f - 3};
  SDL_SetRenderDrawColor(target_, 20, 14, 10, 170);
  SDL_RenderFillRectF(target_, &band);
  DrawAdText(panel.title, band, std::clamp(band.h * 0.3f, 10.0f, 72.0f), {255, 246, 220, 255});
  if (!panel.text.empty()) {
    SDL_FRect top{box.x + 3, box.y + 3, box.w * 0.8f,
                  std::min(box.h * 0.08f, 120.0f)};  // clear of the close control
    SDL_RenderFillRectF(target_, &top);
    DrawAdText(panel.text, top, std::clamp(top.h * 0.45f, 10.0f, 48.0f), {255, 255, 255, 255});
  }
  // On a banner 50 high the mark is 18 pixels and sits in the bottom left corner. On a panel 1000
  // high it is 50, and the badge's top goes to 800 - 50 - 8 = 742, just above the title's band.
  const float mark = std::clamp(box.h * (banner ? 0.36f : 0.05f), 14.0f, 64.0f);
  SDL_FRect badge{box.x + 6, box.y + box.h - mark - 6, mark * 1.6f, mark};
  if (!banner) badge.y = box.y + box.h * 0.8f - mark - 8;
  SDL_SetRenderDrawColor(target_, edge.r, edge.g, edge.b, 255);
  SDL_RenderFillRectF(target_, &badge);
  DrawAdText("AD", badge, mark * 0.7f, {34, 24, 16, 255});
}

// Draws the sorted items once as this camera sees them. The order of setting up matters: target
// first, then the surface behind it, then the viewport, which belongs to the target.
void Renderer::DrawCamera(Camera& camera, std::vector<const void*>& cleared) {
  std::shared_ptr<RenderTexture> texture = RenderTexture::Of(camera);
  SDL_Texture* target = texture ? TargetTexture(texture) : nullptr;
  // A camera whose texture cannot be made draws nothing, rather than spilling onto the screen.
  if (texture && !target) return;
  SDL_SetRenderTarget(target_, target);
  SetTargetPixels(target ? nullptr : ScreenPixels());
  const float targetHeight = texture ? float(texture->Height()) : float(runtime_.screen.height);
  Rect px = camera.PixelRect();
  // Returning before the target is marked as cleared leaves the background to the next camera that
  // has an area to draw in.
  if (px.width <= 0 || px.height <= 0) return;
  // Camera rectangles count from the bottom and viewports from the top: in a target 1080 high, a
  // rectangle at y 100 and 300 high starts at 1080 - 100 - 300 = 680.
  SDL_Rect viewport{static_cast<int>(std::lround(px.x)),
                    static_cast<int>(std::lround(targetHeight - px.y - px.height)),
                    static_cast<int>(std::lround(px.width)), static_cast<int>(std::lround(px.height))};
  if (!texture) {
    viewport.x += screenArea_.x;
    viewport.y += screenArea_.y;
  }
  SDL_RenderSetViewport(target_, &viewport);
  ++stats_.cameras;

  const Transform& t = camera.GetTransform();
  // Built from position and rotation alone, so a scale on the camera's object does not change the
  // view.
  glm::mat4 pose = glm::translate(glm::mat4(1), t.Position()) * glm::mat4_cast(t.Rotation());
  float halfH = camera.orthographicSize;
  float halfW = halfH * camera.Aspect();
  glm::mat4 toPixels(1);
  // `orthographicSize` is half the view's height in world units. With a size of 5 and 1080 pixels
  // there are 108 pixels a unit, so a point 2 units above the centre lands at y = 540 - 216 = 324.
  toPixels[0][0] = px.width / (2 * halfW);
  toPixels[1][1] = -px.height / (2 * halfH);
  toPixels[3][0] = px.width / 2;
  toPixels[3][1] = px.height / 2;
  View view;
  view.camera = &camera;
  view.worldToPixel = toPixels * glm::inverse(pose);
  view.size = {px.width, px.height};
  const void* key = texture.get();
  // Only the first camera into a target fills the background; those that follow draw over what is
  // there.
  if (std::find(cleared.begin(), cleared.end(), key) == cleared.end()) {
    cleared.push_back(key);
    FillBackground(camera, view, FirstItemCover(view));
  }
  DrawItems(view);
  // What is queued belongs to this target and viewport, both of which the next camera changes.
  batch_.Flush();
}

bool Renderer::Culled(const Item& item, const Camera& camera) {
  switch (item.kind) {
    case Kind::Sprite: {
      auto* sr = static_cast<SpriteRenderer*>(item.component);
      return camera.Culls(sr->Object(), sr->sortingLayerName);
    }
    case Kind::Particles: {
      auto* ps = static_cast<ParticleSystem*>(item.component);
      return camera.Culls(ps->Object(), ps->sortingLayerName);
    }
    case Kind::Canvas: {
      auto* canvas = static_cast<Canvas*>(item.component);
      return camera.Culls(canvas->Object(), canvas->sortingLayerName);
    }
  }
  return true;
}

// Finds the part of the view that the first visible item is certain to overwrite, so that the
// background need not be painted there. In any doubt it returns an empty rectangle, which costs a
// full fill but leaves no hole.
SDL_Rect Renderer::FirstItemCover(const View& view) {
  auto first = std::find_if(items_.begin(), items_.end(),
                            [&](const Item& item) { return !Culled(item, *view.camera); });
  // Only a sprite that is copied without blending hides what lies under it. If another item comes
  // first, the background may show through it.
  if (first == items_.end() || first->kind != Kind::Sprite ||
      quads_[first->first / 4].blend != SDL_BLENDMODE_NONE)
    return {};
  SDL_FPoint corners[4];
  for (int i = 0; i < 4; ++i) {
    glm::vec4 p = view.worldToPixel * glm::vec4(corners_[first->first + i], 1);
    corners[i] = {p.x, p.y};
  }
  // Copied as an upright rectangle (on a software renderer: elsewhere filling costs little), to whole
  // pixels.
  GeometryBatch::Rectangle rect;
  if (!batch_.Software() ||
      !GeometryBatch::UprightRectangle(nullptr, corners, quads_[first->first / 4].uv, rect))
    return {};
  const auto& source = static_cast<SpriteRenderer*>(first->component)->sprite->texture;
  // DrawSprite skips a sprite whose texture cannot be had, and the background would then be
  // missing behind it. The same level is asked for as when it is drawn.
  if (!textures_.Get(source, Level(*source, corners, quads_[first->first / 4].uv))) return {};
  const SDL_Rect placed{int(rect.dst.x), int(rect.dst.y), int(rect.dst.w), int(rect.dst.h)};
  const SDL_Rect whole{0, 0, int(std::round(view.size.x)), int(std::round(view.size.y))};
  SDL_Rect covered{};
  // Clipped to the view, because the bands worked out from this rectangle assume that it does not
  // reach past the view.
  return SDL_IntersectRect(&placed, &whole, &covered) ? covered : SDL_Rect{};
}

void Renderer::FillBackground(const Camera& camera, const View& view, const SDL_Rect& covered) {
  const int w = int(std::round(view.size.x)), h = int(std::round(view.size.y));
  glm::vec4 bg = camera.backgroundColor;
  const SDL_Color color{Channel(bg.x), Channel(bg.y), Channel(bg.z), Channel(bg.w)};
  // A picture shaken a few pixels off the view's edge leaves bands: only they show the background. With
  // nothing covered, the band below the empty rectangle is the whole view.
  const int right = covered.x + covered.w, bottom = covered.y + covered.h;
  // In a view of 1080 x 1920 covered by {4, 0, 1076, 1920}, only the left band, 4 pixels wide, is
  // left to fill. The side bands take just the covered rows, so no pixel is filled twice.
  const SDL_Rect bands[4] = {{0, 0, w, covered.y},
                             {0, bottom, w, h - bottom},
                             {0, covered.y, covered.x, covered.h},
                             {right, covered.y, w - right, covered.h}};
  for (const SDL_Rect& band : bands) {
    if (band.w <= 0 || band.h <= 0) continue;
    batch_.FillRect({float(band.x), float(band.y), float(band.w), float(band.h)}, SDL_BLENDMODE_NONE, color);
    stats_.backgroundPixels += long(band.w) * band.h;
  }
}

void Renderer::DrawItems(const View& view) {
  for (const Item& item : items_) {
    if (Culled(item, *view.camera)) continue;
    switch (item.kind) {
      case Kind::Sprite:
        DrawSprite(item, view);
        break;
      case Kind::Particles:
        DrawParticles(*static_cast<ParticleSystem*>(item.component), view);
        break;
      case Kind::Canvas:
        DrawCanvas(*static_cast<Canvas*>(item.component), view);
        break;
    }
  }
}

namespace {
// One picture's stretched and mirrored copies in the cache, and its opaque inside, for the batch.
class PictureSource final : public GeometryBatch::Picture {
 public:
  // Holds references to the cache, the loader and the caller's pointer to the texture, so it must
  // not outlive the call it is made for.
  PictureSource(TextureCache& cache, PictureLoader& loader, const std::shared_ptr<Texture>& source,
                SDL_Texture* from, long frame)
      : cache_(cache), loader_(loader), source_(source), from_(from), frame_(frame) {}
  SDL_Texture* Stretched(const SDL_Rect& src, int width, int height, int flip) override {
    return cache_.Stretched(source_, from_, src, width, height, flip, frame_);
  }
  SDL_Rect OpaqueArea() const override {
    // An empty area claims nothing as opaque, which is the right answer when a smaller copy stands
    // in and the picture's coordinates do not apply.
    if (!FullSize()) return {};
    const Texture::Area& a = source_->opaqueArea;
    return {a.x, a.y, a.width, a.height};
  }
  const SDL_Surface* Texels() override {
    if (!FullSize()) return nullptr;
    // Kept for sprites only: a large picture stretched each frame (a background) stays with SDL once its
    // decoded pixels go.
    if (source_->width * source_->height <= kStretchedTexels) loader_.PrepareStretched(source_);
    return source_->Surface();
  }

 private:
  static constexpr int kStretchedTexels = 256 * 256;
  // Only the picture's own upload has its texels where they are in the picture (a smaller copy may stand
  // in).
  bool FullSize() const {
    // Flat rectangles come here with no source and no texture; both are tested before SDL is asked
    // for a size.
    int w = 0, h = 0;
    return source_ && from_ && SDL_QueryTexture(from_, nullptr, nullptr, &w, &h) == 0 &&
           w == source_->width && h == source_->height;
  }
  TextureCache& cache_;
  PictureLoader& loader_;
  const std::shared_ptr<Texture>& source_;
  SDL_Texture* from_;
  long frame_;
};
}  // namespace

void Renderer::DrawSprite(const Item& item, const View& view) {
  SDL_FPoint corners[4];
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  for (int i = 0; i < 4; ++i) {
    glm::vec4 p = view.worldToPixel * glm::vec4(corners_[item.first + i], 1);
    corners[i] = {p.x, p.y};
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  // Tests the box around the four corners, so a turned sprite near a corner of the view may pass
  // and yet show nothing. None that would show is left out.
  if (maxX < 0 || maxY < 0 || minX > view.size.x || minY > view.size.y) return;
  const Quad& q = quads_[item.first / 4];
  const auto& source = static_cast<SpriteRenderer*>(item.component)->sprite->texture;
  const int level = Level(*source, corners, q.uv);
  SDL_Texture* texture = textures_.Get(source, level);
  if (!texture) return;
  PictureSource picture(textures_, runtime_.Service<PictureLoader>(), source, texture, frame_);
  // The premultiplied copy has a size of its own: a soft picture is drawn from it whichever level SDL
  // would copy (a glow shown small would otherwise be filtered by SDL from a smaller copy).
  const bool premultiplied = level == 0 || source->soft;
  // The decoded pixels go along only at level 0, where they match the uploaded texture texel for
  // texel. A true result leads to a request for a turned copy at the size now on screen.
  if (batch_.AddQuad(texture, q.blend, corners, q.uv, q.color, level == 0 ? source->Surface() : nullptr,
                     premultiplied ? source->turned.get() : nullptr, source->soft, &picture) &&
      premultiplied)
    TurnedCopyWanted(source, corners, q.uv);
  ++stats_.sprites;
}

void Renderer::DrawParticles(ParticleSystem& ps, const View& view) {
  SDL_Texture* texture = nullptr;
  SDL_FPoint uv[4];
  std::copy(std::begin(kFullUv), std::end(kFullUv), uv);
  const std::shared_ptr<Texture>* source = nullptr;
  if (ps.sprite && ps.sprite->texture) {
    // A particle picture is taken at its full size. If it cannot be had, `texture` and `source`
    // both stay null and the particles are drawn as flat squares, unlike sprites, which are
    // skipped.
    texture = textures_.Get(ps.sprite->texture);
    if (texture) {
      RegionUv(ps.sprite->UvRect(), uv);
      source = &ps.sprite->texture;
    }
  }
  const float alpha = MaterialAlpha(ps.material.get());
  const SDL_BlendMode blend = MaterialBlend(ps.material.get());
  // Squares facing the camera: their size is in world units, along the view's own axes.
  const float scaleX = glm::length(glm::vec2(view.worldToPixel[0])), scaleY = scaleX;
  for (const ParticleSystem::Particle& p : ps.Particles()) {
    glm::vec4 c = view.worldToPixel * glm::vec4(ps.WorldPosition(p), 1);
    // Half the side in pixels: a particle of size 0.5 at 108 pixels a unit reaches 27 pixels from
    // its centre each way.
    float hx = 0.5f * p.size * scaleX, hy = 0.5f * p.size * scaleY;
    if (c.x + hx < 0 || c.y + hy < 0 || c.x - hx > view.size.x || c.y - hy > view.size.y) continue;
    SDL_FPoint corners[4] = {
        {c.x - hx, c.y + hy}, {c.x - hx, c.y - hy}, {c.x + hx, c.y - hy}, {c.x + hx, c.y + hy}};
    if (batch_.AddQuad(texture, blend, corners, uv, ToColor(p.color, alpha),
                       source ? (*source)->Surface() : nullptr, source ? (*source)->turned.get() : nullptr,
                       source && (*source)->soft) &&
        source)
      TurnedCopyWanted(*source, corners, uv);
    ++stats_.particles;
  }
}

void Renderer::DrawCanvas(Canvas& canvas, const View& view) {
  // With a camera the canvas is placed in the world like everything else, and the camera's own
  // matrix draws it.
  if (view.camera) {
    DrawCanvasObject(canvas.Object(), view, view.worldToPixel);
    return;
  }
  // No camera: canvas units map straight onto the screen.
  Rect whole = RectTransform::Of(canvas.Object()).LocalRect();
  Rect px = canvas.PixelRect();
  float s = canvas.ScaleFactor();
  glm::mat4 toScreen(1);
  // The canvas's left edge `whole.x` lands on `px.x` and its bottom edge on `size.y - px.y`, for
  // any scale: a canvas from -540 to 540 at scale 1 with `px.x` 0 is shifted by 540.
  toScreen[0][0] = s;
  toScreen[1][1] = -s;
  toScreen[3][0] = px.x - whole.x * s;
  toScreen[3][1] = view.size.y - px.y + whole.y * s;
  // DrawGraphic goes from a graphic to the world, so the world is brought back into the canvas's
  // own units before they are scaled to the screen.
  DrawCanvasObject(canvas.Object(), view, toScreen * canvas.Object().transform.WorldToLocal());
}

// Graphics are drawn as the tree is walked, a parent before its children and siblings in order, so
// the later one lies on top. Sorting has no part in this, and nested canvases are drawn where they
// stand in the tree.
void Renderer::DrawCanvasObject(SceneObject& object, const View& view, const glm::mat4& toPixel) {
  if (!object.ActiveInHierarchy() || object.IsPendingDestroy()) return;
  for (const auto& owned : object.AllComponents())
    if (auto* g = ComponentCast<Graphic>(owned.get()); g && g->IsActiveAndEnabled())
      DrawGraphic(*g, view, toPixel);
  for (SceneObject* child : object.WalkChildren()) DrawCanvasObject(*child, view, toPixel);
}

void Renderer::DrawRect(const std::shared_ptr<Texture>& source, SDL_BlendMode blend, const glm::mat4& toPixel,
                        float x0, float y0, float x1, float y1, const SDL_FPoint uv[4], SDL_Color color) {
  SDL_FPoint corners[4];
  int i = 0;
  // The corners must go in the order of `kFullUv`, as each is paired with the texture coordinate
  // of the same index.
  for (glm::vec2 p : {glm::vec2(x0, y0), glm::vec2(x0, y1), glm::vec2(x1, y1), glm::vec2(x1, y0)}) {
    glm::vec2 s = Apply(toPixel, p.x, p.y);
    corners[i++] = {s.x, s.y};
  }
  SDL_Texture* texture = nullptr;
  const SDL_Surface* pixels = nullptr;
  int level = 0;
  if (source) {
    level = Level(*source, corners, uv);
    texture = textures_.Get(source, level);
    // No source means a flat rectangle, but a source whose texture cannot be had is left out: a
    // solid block would be worse than a gap.
    if (!texture) return;
    if (level == 0) pixels = source->Surface();
  }
  PictureSource picture(textures_, runtime_.Service<PictureLoader>(), source, texture, frame_);
  // As for sprites: a soft picture is drawn from its premultiplied copy at any level.
  const bool premultiplied = source && (level == 0 || source->soft);
  if (batch_.AddQuad(texture, blend, corners, uv, color, pixels,
                     premultiplied ? source->turned.get() : nullptr, source && source->soft, &picture) &&
      premultiplied)
    TurnedCopyWanted(source, corners, uv);
}

namespace {
// Pixels on screen per picture pixel, along the quad's two edges (corners go bottom-left, top-left,
// top-right, bottom-right); 0 for a quad of no size.
float ScreenScale(const Texture& texture, const SDL_FPoint corners[4], const SDL_FPoint uv[4]) {
  // A 200 x 100 picture drawn whole at 100 x 25 has scales of 0.5 and 0.25. The larger is
  // returned, so that the copy chosen from it has enough detail in both directions.
  auto length = [](SDL_FPoint a, SDL_FPoint b) { return std::hypot(a.x - b.x, a.y - b.y); };
  const float across = length(uv[1], uv[2]) * float(texture.width);
  const float up = length(uv[0], uv[1]) * float(texture.height);
  if (across <= 0 || up <= 0) return 0;
  return std::max(length(corners[1], corners[2]) / across, length(corners[0], corners[1]) / up);
}
}  // namespace

int Renderer::Level(const Texture& texture, const SDL_FPoint corners[4], const SDL_FPoint uv[4]) const {
  // Smaller copies are chosen for software drawing only. Elsewhere, and for a quad of no size, the
  // full picture at level 0 is used.
  if (!batch_.Software()) return 0;
  const float scale = ScreenScale(texture, corners, uv);
  return scale > 0 ? TextureCache::LevelFor(texture, scale) : 0;
}

void Renderer::TurnedCopyWanted(const std::shared_ptr<Texture>& source, const SDL_FPoint corners[4],
                                const SDL_FPoint uv[4]) {
  const int halvings = TextureCache::TurnedHalvingsFor(*source, ScreenScale(*source, corners, uv));
  // A copy made for another size does not count. The request is repeated whenever such a quad is
  // drawn, until `turned` holds the wanted number of halvings.
  if (!source->turned || source->turned->halvings != halvings)
    runtime_.Service<PictureLoader>().PrepareTurned(source, halvings);
}

void Renderer::DrawGraphic(Graphic& graphic, const View& view, const glm::mat4& toPixel) {
  RectTransform* rt = graphic.GetRectTransform();
  if (!rt) return;
  const glm::mat4 m = toPixel * graphic.Object().transform.LocalToWorld();
  // The fading of the groups above, the material and the graphic's own alpha all multiply; ToColor
  // brings in the last of these.
  const float alpha = CanvasGroup::GroupAlpha(graphic.Object()) * MaterialAlpha(graphic.material.get());
  const SDL_BlendMode blend = MaterialBlend(graphic.material.get());
  const SDL_Color color = ToColor(graphic.color, alpha);
  if (auto* label = ComponentCast<RichTextLabel>(&graphic)) {
    LabelStyle style{label->fontSize, label->alignment, label->wordWrap,   label->lineSpacing,
                     label->emScale,  label->autoSize,  label->fontSizeMin};
    DrawLabel(graphic, label->text, false, style, color, view, m);
  } else if (auto* text = ComponentCast<Text>(&graphic)) {
    // Plain text has fixed settings here: it wraps, with no extra line spacing and an em scale of
    // 1, and leaves the remaining style fields at their defaults.
    LabelStyle style{float(text->fontSize), text->alignment, true, 0, 1};
    DrawLabel(graphic, text->text, true, style, color, view, m);
  } else if (auto* image = ComponentCast<Image>(&graphic)) {
    Rect r = image->DrawRect();
    std::shared_ptr<Texture> texture;
    SDL_FPoint uv[4];
    std::copy(std::begin(kFullUv), std::end(kFullUv), uv);
    // An image with no sprite is a flat rectangle in its own colour, while one whose sprite lacks
    // a usable texture is not drawn at all.
    if (image->sprite) {
      texture = image->sprite->texture;
      if (!texture || !TextureCache::Drawable(*texture)) return;
      RegionUv(image->sprite->UvRect(), uv);
    }
    DrawRect(texture, BlendFor(blend, texture.get(), color), m, r.x, r.y, r.x + r.width, r.y + r.height, uv,
             color);
  } else if (auto* raw = ComponentCast<RawImage>(&graphic)) {
    Rect r = rt->LocalRect();
    std::shared_ptr<Texture> texture;
    SDL_FPoint uv[4];
    std::copy(std::begin(kFullUv), std::end(kFullUv), uv);
    if (raw->texture) {
      texture = raw->texture;
      if (!TextureCache::Drawable(*texture)) return;
      RegionUv(raw->uvRect, uv);
    }
    DrawRect(texture, BlendFor(blend, texture.get(), color), m, r.x, r.y, r.x + r.width, r.y + r.height, uv,
             color);
  } else {
    return;
  }
  ++stats_.graphics;
}

// Lays text out in screen pixels and draws it, reusing the layout for as long as the text, style
// and size on screen stay the same.
void Renderer::DrawLabel(Graphic& graphic, const std::string& text, bool plain, const LabelStyle& style,
                         SDL_Color color, const View& view, const glm::mat4& toPixel) {
  if (text.empty() || !textDraw_) return;
  Rect r = graphic.GetRectTransform()->LocalRect();
  if (r.width <= 0 || r.height <= 0) return;
  // The rectangle on screen: its top-left corner and its two edges, in pixels (y down).
  glm::vec2 topLeft = Apply(toPixel, r.x, r.y + r.height);
  glm::vec2 topRight = Apply(toPixel, r.x + r.width, r.y + r.height);
  glm::vec2 bottomLeft = Apply(toPixel, r.x, r.y);
  // The step on screen, in pixels, for one unit along the label's width, and below for one unit
  // down its height. The sizes divided by were checked above.
  glm::vec2 across = (topRight - topLeft) / r.width;
  glm::vec2 down = (bottomLeft - topLeft) / r.height;
  // Upright text has `across` (1, 0) and `down` (0, 1), which gives 1. Mirrored, `across` is (-1,
  // 0) and the result is -1.
  if (across.x * down.y - across.y * down.x < 0) {
    // Mirrored (turned about y): text stays readable, over the same area.
    topLeft = topRight;
    across = -across;
  }
  float scaleX = glm::length(across), scaleY = glm::length(down);
  // A label seen edge-on or scaled to nothing has no direction to draw along and no size to lay
  // out in.
  if (scaleX < 1e-6f || scaleY < 1e-6f) return;
  float minX = std::min({topLeft.x, topRight.x, bottomLeft.x}),
        maxX = std::max({topLeft.x, topRight.x, bottomLeft.x});
  float minY = std::min({topLeft.y, topRight.y, bottomLeft.y}),
        maxY = std::max({topLeft.y, topRight.y, bottomLeft.y});
  float reach = style.fontSize * scaleY;  // rotated rectangles and overhanging text
  if (maxX + reach < 0 || maxY + reach < 0 || minX - reach > view.size.x || minY - reach > view.size.y)
    return;

  TextLayout::Options options;
  // Sizes are multiplied up before the layout instead of scaling finished glyphs: a font of 36 at
  // a scale of 1.5 is laid out at 54 pixels.
  options.fontSize = style.fontSize * scaleY;
  options.width = r.width * scaleX;
  options.height = r.height * scaleY;
  options.horizontal = Horizontal(style.alignment);
  options.vertical = Vertical(style.alignment);
  options.wordWrap = style.wordWrap;
  options.emScale = style.emScale;
  options.lineSpacing = style.lineSpacing;
  options.autoShrink = style.autoSize;
  options.minFontSize = style.fontSizeMin * scaleY;
  options.unitScale = scaleY;

  // The camera is part of the key because two cameras may show one label at different sizes; with
  // a shared entry each would undo the other's layout in every frame. A missing entry is made
  // here, with a `usedFrame` of 0.
  LabelEntry& entry = labels_[LabelKey{SlotKey(&graphic), SlotKey(view.camera)}];
  // Colour, position and rotation are not compared, as they are given at drawing time. A label
  // that fades or moves keeps its layout.
  if (entry.usedFrame == 0 || entry.text != text || entry.plain != plain ||
      !SameOptions(entry.options, options)) {
    if (!layout_) layout_ = std::make_unique<TextLayout>(Fonts());
    entry.result = layout_->Layout(plain ? RichText::Plain(text) : RichText::Parse(text), options);
    entry.text = text;
    entry.plain = plain;
    entry.options = options;
    ++stats_.layouts;
  }
  entry.usedFrame = frame_;

  // Text is drawn outside the batch, so the quads queued before it must go out now to end up
  // beneath it.
  batch_.Flush();
  TextDraw::Params params;
  params.color = color;
  // The sign is turned because y runs down the screen: an `across` of (0, -1), pointing up, gives
  // 90 degrees. Angles under a hundredth of a degree are taken as rounding error and set to 0.
  params.rotation = glm::degrees(std::atan2(-across.y, across.x));
  if (std::abs(params.rotation) < 0.01f) params.rotation = 0;
  textDraw_->Draw(entry.result, topLeft.x, topLeft.y, params);
  ++stats_.labels;
  ++stats_.graphics;
}

// ---- reading back ---------------------------------------------------------------------------------------

std::shared_ptr<Texture> Renderer::ReadScreen() {
  if (!target_ || screenArea_.w <= 0 || screenArea_.h <= 0) return nullptr;
  batch_.Flush();
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, screenArea_.w, screenArea_.h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return nullptr;
  SDL_SetRenderTarget(target_, nullptr);
  // Without a viewport, `screenArea_` counts in pixels of the whole output. The viewport is put
  // back once the pixels are read.
  SDL_RenderSetViewport(target_, nullptr);
  SDL_RenderReadPixels(target_, &screenArea_, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch);
  SDL_RenderSetViewport(target_, &screenArea_);
  auto texture = std::make_shared<Texture>();
  texture->name = "screen";
  texture->width = surface->w;
  texture->height = surface->h;
  // The surface lives as long as anything holds the texture's pixels; the last holder frees it.
  texture->pixels =
      std::shared_ptr<void>(surface, [](void* s) { SDL_FreeSurface(static_cast<SDL_Surface*>(s)); });
  return texture;
}

bool Renderer::SaveScreenshot(const std::string& path) {
  if (!target_) {
    Log::Error("No screenshot: nothing is drawn in this run");
    return false;
  }
  // Draws a frame of its own, because what SDL's back buffer holds after a frame was presented is
  // undefined. This moves the frame count on and replaces the statistics.
  DrawFrame();
  std::shared_ptr<Texture> screen = ReadScreen();
  if (!screen || IMG_SavePNG(screen->Surface(), path.c_str()) != 0) {
    Log::Error("Cannot write the screenshot " + path + ": " + SDL_GetError());
    return false;
  }
  return true;
}

// Copies a camera's image into a plain texture. SDL hands out new surfaces filled with zeros, so a
// source that no camera has drawn into gives a transparent picture of its size; null means that no
// surface could be made.
std::shared_ptr<Texture> Renderer::ReadPixels(const RenderTexture& source) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, source.Width(), source.Height(), 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return nullptr;
  auto it = targets_.find(&source);
  // The entry found by address must still belong to `source` itself and not to an earlier
  // RenderTexture that lived at the same address.
  if (target_ && it != targets_.end() && it->second.texture && it->second.owner.lock().get() == &source) {
    batch_.Flush();
    SDL_SetRenderTarget(target_, it->second.texture);
    SDL_RenderReadPixels(target_, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch);
    // Drawing goes back to the screen, and its viewport is set again.
    SDL_SetRenderTarget(target_, nullptr);
    SDL_RenderSetViewport(target_, &screenArea_);
  }
  auto texture = std::make_shared<Texture>();
  texture->name = source.name + " copy";
  texture->width = surface->w;
  texture->height = surface->h;
  texture->pixels =
      std::shared_ptr<void>(surface, [](void* s) { SDL_FreeSurface(static_cast<SDL_Surface*>(s)); });
  return texture;
}

}  // namespace engine
