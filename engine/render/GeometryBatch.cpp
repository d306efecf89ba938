#include "engine/render/GeometryBatch.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "engine/render/TurnedCopy.h"
#include "engine/world/PictureDecoder.h"

namespace engine {
namespace {
// The point at (s, t) of the quad whose corners go around as 0 (s 0, t 0), 1 (0, 1), 2 (1, 1), 3 (1, 0).
SDL_FPoint Bilinear(const SDL_FPoint p[4], float s, float t) {
  float x = (p[0].x * (1 - t) + p[1].x * t) * (1 - s) + (p[3].x * (1 - t) + p[2].x * t) * s;
  float y = (p[0].y * (1 - t) + p[1].y * t) * (1 - s) + (p[3].y * (1 - t) + p[2].y * t) * s;
  return {x, y};
}
bool Unmodulated(SDL_Color color) {
  return color.r == 255 && color.g == 255 && color.b == 255 && color.a == 255;
}
}  // namespace

void GeometryBatch::SetRenderer(SDL_Renderer* renderer) {
  Flush();
  renderer_ = renderer;
  targetPixels_ = nullptr;
  SDL_RendererInfo info;
  software_ =
      renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

bool GeometryBatch::UprightRectangle(SDL_Texture* texture, const SDL_FPoint c[4], const SDL_FPoint uv[4],
                                     Rectangle& rect) {
  // Corners go bottom-left, top-left, top-right, bottom-right of the picture; upright means the first edge
  // is vertical on screen and the second horizontal.
  constexpr float kSlack = 0.01f;
  auto same = [](float a, float b) { return std::abs(a - b) <= kSlack; };
  if (!same(c[0].x, c[1].x) || !same(c[2].x, c[3].x) || !same(c[1].y, c[2].y) || !same(c[0].y, c[3].y))
    return false;
  if (!same(uv[0].x, uv[1].x) || !same(uv[2].x, uv[3].x) || !same(uv[1].y, uv[2].y) ||
      !same(uv[0].y, uv[3].y))
    return false;
  // Edges go to whole pixels, each rounded once: pictures that meet at an edge (tiles of a belt) then
  // share its column, where rounding position and width apart would leave a gap between them.
  const float x1 = std::round(c[1].x), x2 = std::round(c[2].x), y1 = std::round(c[1].y),
              y0 = std::round(c[0].y);
  rect.corners[0] = {x1, y0};
  rect.corners[1] = {x1, y1};
  rect.corners[2] = {x2, y1};
  rect.corners[3] = {x2, y0};
  rect.dst = {std::min(x1, x2), std::min(y0, y1), std::abs(x2 - x1), std::abs(y0 - y1)};
  rect.flip = SDL_FLIP_NONE;
  if ((c[2].x < c[1].x) != (uv[2].x < uv[1].x)) rect.flip |= SDL_FLIP_HORIZONTAL;
  if ((c[0].y < c[1].y) != (uv[0].y < uv[1].y)) rect.flip |= SDL_FLIP_VERTICAL;
  rect.src = {};
  rect.scaled = false;
  if (texture) {
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    float u0 = std::min(uv[1].x, uv[2].x), u1 = std::max(uv[1].x, uv[2].x);
    float v0 = std::min(uv[1].y, uv[0].y), v1 = std::max(uv[1].y, uv[0].y);
    rect.src = {static_cast<int>(std::lround(u0 * float(tw))), static_cast<int>(std::lround(v0 * float(th))),
                static_cast<int>(std::lround((u1 - u0) * float(tw))),
                static_cast<int>(std::lround((v1 - v0) * float(th)))};
    rect.scaled = std::abs(rect.dst.w - float(rect.src.w)) > kSlack ||
                  std::abs(rect.dst.h - float(rect.src.h)) > kSlack;
    // Shown at its own size, it goes to whole pixels: a copy that lands between pixels is filtered as if
    // it were scaled, at several times the cost, for a sub-pixel shift this renderer cannot show anyway.
    if (!rect.scaled)
      rect.dst = {std::round(rect.dst.x), std::round(rect.dst.y), float(rect.src.w), float(rect.src.h)};
  }
  return true;
}

bool GeometryBatch::DrawingArea(SDL_Rect& viewport, SDL_Rect& clip) const {
  SDL_RenderGetViewport(renderer_, &viewport);
  clip = {0, 0, viewport.w, viewport.h};
  if (SDL_RenderIsClipEnabled(renderer_)) {
    SDL_Rect set;
    SDL_RenderGetClipRect(renderer_, &set);
    if (!SDL_IntersectRect(&clip, &set, &clip)) return false;
  }
  clip.x += viewport.x;
  clip.y += viewport.y;
  return true;
}

bool GeometryBatch::CopyUnscaled(SDL_Texture* texture, SDL_BlendMode blend, const SDL_Rect& src,
                                 const SDL_FRect& to, SDL_Color color) {
  if (!targetPixels_ || !UnitScale()) return false;
  SDL_Rect viewport, clip;
  if (!DrawingArea(viewport, clip)) return false;
  // What SDL has queued lands first.
  SDL_RenderFlush(renderer_);
  return TurnedCopy::CopyUpright(targetPixels_, clip, texture, src, viewport.x + int(to.x),
                                 viewport.y + int(to.y), blend, color);
}

bool GeometryBatch::FillOurselves(const SDL_FRect& to, SDL_BlendMode blend, SDL_Color color) {
  if (!targetPixels_ || !UnitScale()) return false;
  SDL_Rect viewport, clip;
  if (!DrawingArea(viewport, clip)) return false;
  SDL_RenderFlush(renderer_);
  // Where SDL's software renderer puts it: truncated, at least a pixel each way.
  const SDL_Rect rect{viewport.x + int(to.x), viewport.y + int(to.y), std::max(int(to.w), 1),
                      std::max(int(to.h), 1)};
  return TurnedCopy::Fill(targetPixels_, clip, rect, color, blend);
}

void GeometryBatch::FillRect(const SDL_FRect& rect, SDL_BlendMode blend, SDL_Color color) {
  Flush();
  if (FillOurselves(rect, blend, color)) return;
  SDL_SetRenderDrawBlendMode(renderer_, blend);
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
  SDL_RenderFillRectF(renderer_, &rect);
}

void GeometryBatch::CopyRectangle(SDL_Texture* texture, SDL_BlendMode blend, const Rectangle& rect,
                                  SDL_Color color) {
  Flush();
  if (!texture) {
    FillRect(rect.dst, blend, color);
  } else if (rect.scaled || rect.flip != SDL_FLIP_NONE ||
             !CopyUnscaled(texture, blend, rect.src, rect.dst, color)) {
    SDL_SetTextureBlendMode(texture, blend);
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    SDL_RenderCopyExF(renderer_, texture, &rect.src, &rect.dst, 0, nullptr,
                      static_cast<SDL_RendererFlip>(rect.flip));
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
  }
  ++copies_;
}

void GeometryBatch::CopyAroundOpaque(SDL_Texture* texture, const Rectangle& rect, const SDL_Rect& inside) {
  Flush();
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  const SDL_Rect& s = rect.src;
  const SDL_Rect parts[5] = {
      {s.x, s.y, s.w, inside.y - s.y},                                             // above
      {s.x, inside.y + inside.h, s.w, s.y + s.h - inside.y - inside.h},            // below
      {s.x, inside.y, inside.x - s.x, inside.h},                                   // left
      {inside.x + inside.w, inside.y, s.x + s.w - inside.x - inside.w, inside.h},  // right
      inside};
  for (int i = 0; i < 5; ++i) {
    const SDL_Rect& part = parts[i];
    if (part.w <= 0 || part.h <= 0) continue;
    const SDL_BlendMode blend = i < 4 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
    const SDL_FRect to{rect.dst.x + float(part.x - s.x), rect.dst.y + float(part.y - s.y), float(part.w),
                       float(part.h)};
    if (CopyUnscaled(texture, blend, part, to)) continue;
    SDL_SetTextureBlendMode(texture, blend);
    SDL_RenderCopyExF(renderer_, texture, &part, &to, 0, nullptr, SDL_FLIP_NONE);
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  ++copies_;
  ++insides_;
}

void GeometryBatch::FreeSurface::operator()(SDL_Surface* surface) const {
  std::lock_guard lock(PictureDecoder::SurfaceMutex());
  SDL_FreeSurface(surface);
}

SDL_Surface* GeometryBatch::HalfScreen(int width, int height) {
  const int w = (width + 1) / 2, h = (height + 1) / 2;
  if (w <= 0 || h <= 0) return nullptr;
  if (!halfScreen_ || halfScreen_->w < w || halfScreen_->h < h) {
    std::lock_guard lock(PictureDecoder::SurfaceMutex());
    halfScreen_.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  }
  return halfScreen_.get();
}

bool GeometryBatch::UnitScale() const {
  float scaleX = 1, scaleY = 1;
  SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
  return scaleX == 1 && scaleY == 1;
}

const TurnedPicture* GeometryBatch::SoftCopyOf(const TurnedPicture& picture, const SDL_FPoint half[4],
                                               const SDL_FPoint uv[4], int& x, int& y) {
  std::weak_ptr<const TurnedPicture> from = picture.weak_from_this();
  if (from.expired()) return nullptr;
  float minX = half[0].x, maxX = minX, minY = half[0].y, maxY = minY;
  for (int i = 1; i < 4; ++i) {
    minX = std::min(minX, half[i].x), maxX = std::max(maxX, half[i].x);
    minY = std::min(minY, half[i].y), maxY = std::max(maxY, half[i].y);
  }
  constexpr float kFar = 1 << 20;
  if (!(minX > -kFar && maxX < kFar && minY > -kFar && maxY < kFar)) return nullptr;  // also not a number
  x = int(std::floor(minX));
  y = int(std::floor(minY));
  const int width = int(std::ceil(maxX)) - x, height = int(std::ceil(maxY)) - y;
  if (width <= 0 || height <= 0 || width > kSoftCopyTexels || height > kSoftCopyTexels ||
      width * height > kSoftCopyTexels)
    return nullptr;
  std::array<float, 16> place;
  SDL_FPoint at[4];
  for (int i = 0; i < 4; ++i) {
    at[i] = {half[i].x - float(x), half[i].y - float(y)};
    place[2 * i] = at[i].x;
    place[2 * i + 1] = at[i].y;
    place[8 + 2 * i] = uv[i].x;
    place[9 + 2 * i] = uv[i].y;
  }
  ++softUses_;
  // The place for a new copy: one whose picture is gone, else the one used longest ago.
  SoftCopy* free = nullptr;
  bool freeGone = false;
  for (SoftCopy& kept : softCopies_) {
    const std::shared_ptr<const TurnedPicture> owner = kept.from.lock();
    if (owner.get() == &picture && kept.place == place) {
      kept.lastUse = softUses_;
      return kept.copy.get();
    }
    if (!free || (!owner && !freeGone) || (!freeGone && kept.lastUse < free->lastUse)) {
      free = &kept;
      freeGone = !owner;
    }
  }
  std::shared_ptr<TurnedPicture> copy = TurnedCopy::Sampled(picture, at, uv, width, height);
  if (!copy) return nullptr;
  if (softCopies_.size() < kSoftCopies) free = &softCopies_.emplace_back();
  *free = {std::move(from), place, std::move(copy), softUses_};
  return free->copy.get();
}

bool GeometryBatch::CopyTurned(SDL_BlendMode blend, const SDL_FPoint corners[4], const SDL_FPoint uv[4],
                               SDL_Color color, const SDL_Surface* pixels, const TurnedPicture* premultiplied,
                               bool upright) {
  if (!UnitScale()) return false;
  // What SDL has queued lands first; then the quad goes in over it, in its place in the drawing order.
  Flush();
  SDL_RenderFlush(renderer_);
  SDL_Rect viewport;
  SDL_RenderGetViewport(renderer_, &viewport);
  // A soft light or glow is added or blended at half resolution: a quarter of the samples, and no change
  // a player sees in a glow.
  const bool soft = premultiplied && premultiplied->soft;
  SDL_Surface* halfScreen = soft ? HalfScreen(std::min(viewport.w, targetPixels_->w - viewport.x),
                                              std::min(viewport.h, targetPixels_->h - viewport.y))
                                 : nullptr;
  bool halved = false;
  if (soft && upright) {
    const SDL_FPoint half[4] = {{corners[0].x / 2, corners[0].y / 2},
                                {corners[1].x / 2, corners[1].y / 2},
                                {corners[2].x / 2, corners[2].y / 2},
                                {corners[3].x / 2, corners[3].y / 2}};
    int x = 0, y = 0;
    if (const TurnedPicture* copy = SoftCopyOf(*premultiplied, half, uv, x, y)) {
      const float left = 2.0f * float(x), top = 2.0f * float(y), right = 2.0f * float(x + copy->width),
                  bottom = 2.0f * float(y + copy->height);
      const SDL_FPoint at[4] = {{left, bottom}, {left, top}, {right, top}, {right, bottom}};
      constexpr SDL_FPoint kWhole[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
      halved = TurnedCopy::DrawPremultipliedHalved(targetPixels_, viewport, *copy, at, kWhole, color, blend,
                                                   halfScreen);
    }
  }
  if (soft && !halved)
    halved = TurnedCopy::DrawPremultipliedHalved(targetPixels_, viewport, *premultiplied, corners, uv, color,
                                                 blend, halfScreen);
  if (!halved &&
      !(premultiplied &&
        TurnedCopy::DrawPremultiplied(targetPixels_, viewport, *premultiplied, corners, uv, color, blend)) &&
      !(pixels && TurnedCopy::Draw(targetPixels_, viewport, pixels, corners, uv, color, blend)))
    return false;
  ++turned_;
  return true;
}

bool GeometryBatch::CopyStretched(const Rectangle& rect, SDL_BlendMode blend, SDL_Color color,
                                  const SDL_Surface* pixels) {
  SDL_Rect viewport, clip;
  if (!DrawingArea(viewport, clip)) return false;
  const SDL_Rect dst{int(rect.dst.x) + viewport.x, int(rect.dst.y) + viewport.y, int(rect.dst.w),
                     int(rect.dst.h)};
  // What SDL has queued lands first.
  Flush();
  SDL_RenderFlush(renderer_);
  if (!TurnedCopy::DrawStretched(targetPixels_, clip, pixels, rect.src, dst, rect.flip, color, blend,
                                 stretch_))
    return false;
  ++filled_;
  return true;
}

bool GeometryBatch::AddQuad(SDL_Texture* texture, SDL_BlendMode blend, const SDL_FPoint corners[4],
                            const SDL_FPoint uv[4], SDL_Color color, const SDL_Surface* pixels,
                            const TurnedPicture* premultiplied, bool soft, Picture* picture) {
  // Fully transparent: blending or adding it changes nothing.
  if (color.a == 0 && (blend == SDL_BLENDMODE_BLEND || blend == SDL_BLENDMODE_ADD)) return false;
  const bool wantedPixels =
      texture && targetPixels_ && (blend == SDL_BLENDMODE_BLEND || blend == SDL_BLENDMODE_ADD);
  if (Rectangle rect; software_ && UprightRectangle(texture, corners, uv, rect)) {
    // Scaled and blended, SDL's blitter filters at 4 to 9 ns a pixel; our filler takes the nearest texel
    // at one or two. Soft pictures (sparks, glows) look the same either way, and fill much of a busy frame.
    const bool ours = wantedPixels && rect.scaled && soft;
    if (rect.dst.w <= 0 || rect.dst.h <= 0 || (texture && (rect.src.w <= 0 || rect.src.h <= 0))) return false;
    if (ours && (pixels || premultiplied) &&
        CopyTurned(blend, rect.corners, uv, color, pixels, premultiplied, true))
      return true;
    // A sharp picture at another size, or mirrored, comes from a copy stretched to that size and mirrored
    // once one is kept (not through a render scale, which would stretch it again). Making one may draw
    // into a target of its own: what is batched goes first.
    SDL_Texture* from = texture;
    Rectangle copy = rect;
    if (texture && !ours && (rect.scaled || rect.flip != SDL_FLIP_NONE) && picture && UnitScale()) {
      Flush();
      const int w = static_cast<int>(rect.dst.w), h = static_cast<int>(rect.dst.h);
      if (SDL_Texture* kept = picture->Stretched(rect.src, w, h, rect.flip)) {
        from = kept;
        copy.src = {0, 0, w, h};
        copy.scaled = false;
        copy.flip = SDL_FLIP_NONE;
        ++stretched_;
      } else if (const SDL_Surface* texels = wantedPixels ? picture->Texels() : nullptr;
                 texels && CopyStretched(rect, blend, color, texels)) {
        return false;
      }
    }
    // At the picture's own size (unmirrored, or from its mirrored copy) its opaque texels are copied
    // without blending.
    if (from && !rect.scaled && copy.flip == SDL_FLIP_NONE && picture && blend == SDL_BLENDMODE_BLEND &&
        Unmodulated(color)) {
      const SDL_Rect opaque = picture->OpaqueArea();
      SDL_Rect inside;
      if (SDL_IntersectRect(&opaque, &rect.src, &inside) && inside.w * inside.h >= kWorthSplitting) {
        if (from != texture) {  // where they are in the mirrored copy
          inside.x -= rect.src.x;
          inside.y -= rect.src.y;
          if (rect.flip & SDL_FLIP_HORIZONTAL) inside.x = rect.src.w - inside.x - inside.w;
          if (rect.flip & SDL_FLIP_VERTICAL) inside.y = rect.src.h - inside.y - inside.h;
        }
        CopyAroundOpaque(from, copy, inside);
        return false;
      }
    }
    CopyRectangle(from, blend, copy, color);
    return ours;
  }
  if (texture && (pixels || premultiplied) && targetPixels_ &&
      CopyTurned(blend, corners, uv, color, pixels, premultiplied))
    return wantedPixels;
  if (!vertices_.empty() && (texture != texture_ || blend != blend_)) Flush();
  texture_ = texture;
  blend_ = blend;
  int cuts = 1;
  if (software_ && texture) {
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (int i = 1; i < 4; ++i) {
      x0 = std::min(x0, corners[i].x);
      x1 = std::max(x1, corners[i].x);
      y0 = std::min(y0, corners[i].y);
      y1 = std::max(y1, corners[i].y);
    }
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    double load = double(x1 - x0) * double(y1 - y0) * std::max(tw, th);
    if (load > kSoftwareLimit) cuts = static_cast<int>(std::ceil(std::sqrt(load / kSoftwareLimit)));
  }
  const int base = static_cast<int>(vertices_.size());
  if (cuts == 1) {
    for (int i = 0; i < 4; ++i) vertices_.push_back(SDL_Vertex{corners[i], color, uv[i]});
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
    return wantedPixels;
  }
  const int row = cuts + 1;
  for (int i = 0; i <= cuts; ++i)
    for (int j = 0; j <= cuts; ++j) {
      float s = float(i) / float(cuts), t = float(j) / float(cuts);
      vertices_.push_back(SDL_Vertex{Bilinear(corners, s, t), color, Bilinear(uv, s, t)});
    }
  for (int i = 0; i < cuts; ++i)
    for (int j = 0; j < cuts; ++j) {
      int a = base + i * row + j;  // (s, t); the quad's corners around: a, a + 1, a + row + 1, a + row
      for (int k : {a, a + 1, a + row + 1, a, a + row + 1, a + row}) indices_.push_back(k);
    }
  return wantedPixels;
}

void GeometryBatch::Flush() {
  if (vertices_.empty() || !renderer_) {
    vertices_.clear();
    indices_.clear();
    return;
  }
  if (texture_) {
    SDL_SetTextureBlendMode(texture_, blend_);
  } else {
    SDL_SetRenderDrawBlendMode(renderer_, blend_);
  }
  SDL_RenderGeometry(renderer_, texture_, vertices_.data(), static_cast<int>(vertices_.size()),
                     indices_.data(), static_cast<int>(indices_.size()));
  ++calls_;
  vertices_.clear();
  indices_.clear();
}

}  // namespace engine
