/*
 * Draws laid-out glyphs, caching one texture per code point and size. Lookup fills the cache from
 * the font library, and Draw places each glyph by its ink centre and picks one of two routes.
 * Upright glyphs at scale 1 are written straight into the target's pixels when these are known;
 * the rest go through SDL. Because SDL queues its work, the routes are kept in order by flushing
 * before direct writes.
 */
#include "engine/text/TextDraw.h"

#include <cmath>
#include <numbers>

#include "engine/render/TurnedCopy.h"
#include "engine/world/PictureDecoder.h"

namespace engine {
namespace {
std::shared_ptr<const TurnedPicture> Premultiplied(const SDL_Surface* glyph) {
  // The conversion and premultiplying run under the mutex shared with PictureDecoder.
  std::lock_guard lock(PictureDecoder::SurfaceMutex());
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(glyph), SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return nullptr;
  std::shared_ptr<const TurnedPicture> out = TurnedCopy::Premultiply(rgba);
  SDL_FreeSurface(rgba);
  return out;
}
}  // namespace

TextDraw::TextDraw(FontLibrary& fonts, SDL_Renderer* renderer) : fonts_(fonts), renderer_(renderer) {
  SDL_assert(renderer != nullptr && "TextDraw needs the renderer it will draw into");
}

// Destroying textures needs a live renderer, so this object has to go before the renderer does.
TextDraw::~TextDraw() { Clear(); }

void TextDraw::Clear() {
  for (auto& [key, entry] : textures_) {
    if (entry.texture != nullptr) SDL_DestroyTexture(entry.texture);
  }
  textures_.clear();
}

TextDraw::Entry& TextDraw::Lookup(char32_t codePoint, int pixelSize) {
  const uint64_t key = (static_cast<uint64_t>(pixelSize) << 32) | codePoint;
  auto found = textures_.find(key);
  if (found != textures_.end()) return found->second;
  Entry entry;
  if (const FontLibrary::GlyphImage* image = fonts_.Glyph(codePoint, pixelSize)) {
    entry.texture = SDL_CreateTextureFromSurface(renderer_, image->surface);
    if (entry.texture != nullptr) {
      // Borrowed from the font library's cache, so the library must outlive this entry.
      entry.pixels = image->surface;
      SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
      entry.width = static_cast<float>(image->surface->w);
      entry.height = static_cast<float>(image->surface->h);
      entry.originX = static_cast<float>(image->originX);
      entry.originY = static_cast<float>(image->originY);
    }
  }
  // A glyph without ink or texture is stored too, as a null entry that Draw skips.
  return textures_.emplace(key, entry).first->second;
}

void TextDraw::Draw(const TextLayout::Result& text, float x, float y) { Draw(text, x, y, Params{}); }

void TextDraw::Draw(const TextLayout::Result& text, float x, float y, const Params& params) {
  const float radians = params.rotation * std::numbers::pi_v<float> / 180.0f;
  const float cosine = std::cos(radians);
  const float sine = std::sin(radians);
  const float scale = params.scale;
  // Straight into the pixels: what SDL has queued lands first, and its viewport and scale apply.
  SDL_Rect viewport{};
  float scaleX = 1, scaleY = 1;
  SDL_Surface* pixels = targetPixels_;
  if (pixels) {
    SDL_RenderFlush(renderer_);
    SDL_RenderGetViewport(renderer_, &viewport);
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    // The direct route positions glyphs in unscaled pixels, so with a renderer scale all glyphs go
    // through SDL.
    if (scaleX != 1 || scaleY != 1) pixels = nullptr;
  }
  bool queued = false;  // something went to SDL since the last flush
  for (const TextLayout::Glyph& glyph : text.glyphs) {
    Entry& entry = Lookup(glyph.codePoint, glyph.pixelSize);
    if (entry.texture == nullptr) continue;

    // The glyph turns about its ink centre; the label turns that centre about the pivot.
    const float centreX = glyph.box.x + 0.5f * glyph.box.width;
    const float centreY = glyph.box.y + 0.5f * glyph.box.height;
    // Ink centre measured from the texture's left edge. With the pen at 100 and originX -3 the
    // edge is at 103, so a centre at 108 gives 5.
    const float inTextureX = centreX - (glyph.x - entry.originX);
    const float inTextureY = centreY - (glyph.y - entry.originY);
    const float dx = (centreX - params.pivot.x) * scale;
    const float dy = (centreY - params.pivot.y) * scale;
    // Counter-clockwise on a y-down screen.
    const float screenX = x + params.pivot.x + dx * cosine + dy * sine;
    const float screenY = y + params.pivot.y - dx * sine + dy * cosine;

    SDL_FRect target{screenX - inTextureX * scale, screenY - inTextureY * scale, entry.width * scale,
                     entry.height * scale};
    // SDL turns clockwise for positive angles, hence the minus sign.
    const double angle = -static_cast<double>(glyph.rotation + params.rotation);
    // Full turns count as upright, as do a glyph and label whose rotations cancel, such as 30 and
    // -30.
    const bool upright = scale == 1.0f && std::fmod(angle, 360.0) == 0.0;
    if (upright) {
      // Whole-pixel positions keep the texels aligned with the screen, so linear filtering does
      // not blur them.
      target.x = std::round(target.x);
      target.y = std::round(target.y);
      if (pixels && entry.pixels) {
        // Far past any screen (a label flung away) or nowhere at all: nothing of it shows.
        constexpr float kFar = 1 << 24;
        // Written as a negated test so that NaN is skipped as well; it also keeps the conversions
        // to int below in range.
        if (!(std::abs(target.x) <= kFar && std::abs(target.y) <= kFar)) continue;
        // Glyphs already handed to SDL must land first, or they would cover this one despite
        // coming earlier.
        if (queued) SDL_RenderFlush(renderer_);
        queued = false;
        const SDL_FPoint corners[4] = {{target.x, target.y + target.h},
                                       {target.x, target.y},
                                       {target.x + target.w, target.y},
                                       {target.x + target.w, target.y + target.h}};
        static constexpr SDL_FPoint kUv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
        // Made on first direct use and kept. If it fails, the slower Draw below works from the
        // plain surface.
        if (!entry.premultiplied) entry.premultiplied = Premultiplied(entry.pixels);
        if (entry.premultiplied
                ? TurnedCopy::DrawPremultipliedUpright(pixels, viewport, *entry.premultiplied, int(target.x),
                                                       int(target.y), params.color, SDL_BLENDMODE_BLEND)
                : TurnedCopy::Draw(pixels, viewport, entry.pixels, corners, kUv, params.color,
                                   SDL_BLENDMODE_BLEND))
          continue;
      }
    }
    // Through SDL: turned, scaled, or into pixels not known here.
    SDL_SetTextureColorMod(entry.texture, params.color.r, params.color.g, params.color.b);
    SDL_SetTextureAlphaMod(entry.texture, params.color.a);
    queued = true;
    if (upright) {
      SDL_RenderCopyF(renderer_, entry.texture, nullptr, &target);
    } else {
      // Turning about the ink centre keeps that point at screenX, screenY whatever the angle.
      SDL_FPoint centre{inTextureX * scale, inTextureY * scale};
      SDL_RenderCopyExF(renderer_, entry.texture, nullptr, &target, angle, &centre, SDL_FLIP_NONE);
    }
  }
}

}  // namespace engine
