#include "engine/text/TextDraw.h"

#include <cmath>
#include <numbers>

namespace engine {

TextDraw::TextDraw(FontLibrary& fonts, SDL_Renderer* renderer) : fonts_(fonts), renderer_(renderer) {
  SDL_assert(renderer != nullptr && "TextDraw needs the renderer it will draw into");
}

TextDraw::~TextDraw() { Clear(); }

void TextDraw::Clear() {
  for (auto& [key, entry] : textures_) {
    if (entry.texture != nullptr) SDL_DestroyTexture(entry.texture);
  }
  textures_.clear();
}

const TextDraw::Entry& TextDraw::Lookup(char32_t codePoint, int pixelSize) {
  const uint64_t key = (static_cast<uint64_t>(pixelSize) << 32) | codePoint;
  auto found = textures_.find(key);
  if (found != textures_.end()) return found->second;
  Entry entry;
  if (const FontLibrary::GlyphImage* image = fonts_.Glyph(codePoint, pixelSize)) {
    entry.texture = SDL_CreateTextureFromSurface(renderer_, image->surface);
    if (entry.texture != nullptr) {
      SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
      entry.width = static_cast<float>(image->surface->w);
      entry.height = static_cast<float>(image->surface->h);
      entry.originX = static_cast<float>(image->originX);
      entry.originY = static_cast<float>(image->originY);
    }
  }
  return textures_.emplace(key, entry).first->second;
}

void TextDraw::Draw(const TextLayout::Result& text, float x, float y) { Draw(text, x, y, Params{}); }

void TextDraw::Draw(const TextLayout::Result& text, float x, float y, const Params& params) {
  const float radians = params.rotation * std::numbers::pi_v<float> / 180.0f;
  const float cosine = std::cos(radians);
  const float sine = std::sin(radians);
  const float scale = params.scale;
  for (const TextLayout::Glyph& glyph : text.glyphs) {
    const Entry& entry = Lookup(glyph.codePoint, glyph.pixelSize);
    if (entry.texture == nullptr) continue;
    SDL_SetTextureColorMod(entry.texture, params.color.r, params.color.g, params.color.b);
    SDL_SetTextureAlphaMod(entry.texture, params.color.a);

    // The glyph turns about its ink centre; the label turns that centre about the pivot.
    const float centreX = glyph.box.x + 0.5f * glyph.box.width;
    const float centreY = glyph.box.y + 0.5f * glyph.box.height;
    const float inTextureX = centreX - (glyph.x - entry.originX);
    const float inTextureY = centreY - (glyph.y - entry.originY);
    const float dx = (centreX - params.pivot.x) * scale;
    const float dy = (centreY - params.pivot.y) * scale;
    // Counter-clockwise on a y-down screen.
    const float screenX = x + params.pivot.x + dx * cosine + dy * sine;
    const float screenY = y + params.pivot.y - dx * sine + dy * cosine;

    SDL_FRect target{screenX - inTextureX * scale, screenY - inTextureY * scale, entry.width * scale,
                     entry.height * scale};
    const double angle = -static_cast<double>(glyph.rotation + params.rotation);
    if (scale == 1.0f && std::fmod(angle, 360.0) == 0.0) {
      target.x = std::round(target.x);
      target.y = std::round(target.y);
      SDL_RenderCopyF(renderer_, entry.texture, nullptr, &target);
    } else {
      SDL_FPoint centre{inTextureX * scale, inTextureY * scale};
      SDL_RenderCopyExF(renderer_, entry.texture, nullptr, &target, angle, &centre, SDL_FLIP_NONE);
    }
  }
}

}  // namespace engine
