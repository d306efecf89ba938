#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/render/PixelRows.h"
#include "engine/world/PictureDecoder.h"

namespace engine {
namespace {
bool SameOwner(const std::weak_ptr<Texture>& a, const std::shared_ptr<Texture>& b) {
  return !a.owner_before(b) && !b.owner_before(a);
}

// Half the size in each direction, each pixel the mean of the (up to) four below it; RGBA32 in and out.
SDL_Surface* Halve(const SDL_Surface* src) {
  const int w = std::max(1, src->w / 2), h = std::max(1, src->h / 2);
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!dst) return nullptr;
  // A single column or row is averaged with itself.
  const int paired = src->w >= 2 ? w : 0;
  for (int y = 0; y < h; ++y) {
    const int y0 = std::min(2 * y, src->h - 1), y1 = std::min(2 * y + 1, src->h - 1);
    const auto* r0 = static_cast<const Uint8*>(src->pixels) + std::size_t(y0) * std::size_t(src->pitch);
    const auto* r1 = static_cast<const Uint8*>(src->pixels) + std::size_t(y1) * std::size_t(src->pitch);
    auto* out = static_cast<Uint8*>(dst->pixels) + std::size_t(y) * std::size_t(dst->pitch);
    PixelRows::Halve(reinterpret_cast<const uint32_t*>(r0), reinterpret_cast<const uint32_t*>(r1),
                     reinterpret_cast<uint32_t*>(out), paired);
    for (int x = paired; x < w; ++x) {
      const int x0 = 4 * std::min(2 * x, src->w - 1), x1 = 4 * std::min(2 * x + 1, src->w - 1);
      for (int c = 0; c < 4; ++c)
        out[4 * x + c] = static_cast<Uint8>((r0[x0 + c] + r0[x1 + c] + r1[x0 + c] + r1[x1 + c] + 2) / 4);
    }
  }
  return dst;
}
// What the renderer draws into, and how, while it is kept: set back as it was when it goes.
class KeptTarget {
 public:
  explicit KeptTarget(SDL_Renderer* renderer) : renderer_(renderer), target_(SDL_GetRenderTarget(renderer)) {
    SDL_RenderGetViewport(renderer_, &viewport_);
    SDL_RenderGetClipRect(renderer_, &clip_);
    clipped_ = SDL_RenderIsClipEnabled(renderer_);
    SDL_RenderGetScale(renderer_, &scaleX_, &scaleY_);
  }
  ~KeptTarget() {
    SDL_SetRenderTarget(renderer_, target_);
    SDL_RenderSetScale(renderer_, scaleX_, scaleY_);
    SDL_RenderSetViewport(renderer_, &viewport_);
    SDL_RenderSetClipRect(renderer_, clipped_ ? &clip_ : nullptr);
  }
  KeptTarget(const KeptTarget&) = delete;
  KeptTarget& operator=(const KeptTarget&) = delete;

 private:
  SDL_Renderer* renderer_;
  SDL_Texture* target_;
  SDL_Rect viewport_{}, clip_{};
  bool clipped_ = false;
  float scaleX_ = 1, scaleY_ = 1;
};
}  // namespace

TextureCache::~TextureCache() { Clear(); }

void TextureCache::SetRenderer(SDL_Renderer* renderer) {
  if (renderer == renderer_) return;
  Clear();
  renderer_ = renderer;
  SDL_RendererInfo info;
  software_ =
      renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SDL_Texture* TextureCache::MakeTexture(Uint32 format, int width, int height) {
  // Elsewhere a streaming texture keeps a second copy of its texels in memory.
  return SDL_CreateTexture(renderer_, format,
                           software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, width, height);
}

int TextureCache::LevelFor(const Texture& texture, float scale) {
  // Small pictures cost little to filter down and would lose their sharp edges to the halving.
  constexpr int kSmallestHalved = 256 * 256;
  if (texture.width * texture.height < kSmallestHalved) return 0;
  int level = 0;
  // A little slack, so that a picture shown at exactly half its size takes the half copy.
  while (level + 1 < kLevels && scale * float(1 << (level + 1)) <= 1.001f &&
         (texture.width >> (level + 1)) >= 1 && (texture.height >> (level + 1)) >= 1)
    ++level;
  return level;
}

int TextureCache::TurnedHalvingsFor(const Texture& texture, float scale) {
  // Soft pictures are added at half the screen's resolution: a texel may cover two pixels of that, so
  // four of the screen. Below 512 texels across, a light's rays break into blocks where they meet, unless
  // a texel stays within one pixel of that resolution.
  constexpr int kFewestSoftTexels = 512;
  int halvings = 0;
  if (texture.soft)
    while (halvings + 1 < kLevels && scale * float(2 << halvings) <= 4.001f &&
           (std::max(texture.width, texture.height) >> (halvings + 1) >= kFewestSoftTexels ||
            scale * float(2 << halvings) <= 2.001f))
      ++halvings;
  return halvings;
}

SDL_Texture* TextureCache::Upload(SDL_Surface* surface) {
  // In the drawing targets' own layout, so that copies need no conversion of each pixel every frame.
  SDL_Texture* made = UploadSwapped(surface);
  if (!made) {
    SDL_Surface* native = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    made = SDL_CreateTextureFromSurface(renderer_, native ? native : surface);
    if (native) SDL_FreeSurface(native);
  }
  if (made) {
    SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(made, SDL_ScaleModeLinear);
  }
  return made;
}

SDL_Texture* TextureCache::UploadSwapped(SDL_Surface* surface) {
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
  // Decoded pictures (RGBA32) differ from ARGB8888 only in the order of red and blue. They are swapped
  // here a band of rows at a time through a buffer kept between uploads: SDL's own conversion goes a
  // pixel at a time into a new surface of the whole size, whose fresh pages alone cost milliseconds.
  if (surface->format->format != SDL_PIXELFORMAT_RGBA32 || SDL_MUSTLOCK(surface)) return nullptr;
  SDL_Texture* made = MakeTexture(SDL_PIXELFORMAT_ARGB8888, surface->w, surface->h);
  if (!made) return nullptr;
  constexpr int kBandRows = 32;
  band_.resize(std::size_t(surface->w) * kBandRows);
  for (int top = 0; top < surface->h; top += kBandRows) {
    const int rows = std::min(kBandRows, surface->h - top);
    for (int y = 0; y < rows; ++y)
      PixelRows::SwapRedBlue(
          reinterpret_cast<const uint32_t*>(static_cast<const Uint8*>(surface->pixels) +
                                            std::size_t(top + y) * std::size_t(surface->pitch)),
          band_.data() + std::size_t(y) * std::size_t(surface->w), surface->w);
    const SDL_Rect rect{0, top, surface->w, rows};
    if (SDL_UpdateTexture(made, &rect, band_.data(), surface->w * 4) != 0) {
      SDL_DestroyTexture(made);
      return nullptr;
    }
  }
  return made;
#else
  (void)surface;
  return nullptr;
#endif
}

void TextureCache::Free(Entry& entry) {
  for (Stretch& stretch : entry.stretches) FreeStretch(stretch);
  entry.stretches.clear();
  for (SDL_Texture* t : entry.levels)
    if (t) SDL_DestroyTexture(t);
}

void TextureCache::FreeStretch(Stretch& stretch) {
  if (!stretch.copy) return;
  SDL_DestroyTexture(stretch.copy);
  stretch.copy = nullptr;
  stretchedBytes_ -= std::size_t(stretch.width) * std::size_t(stretch.height) * 4;
}

SDL_Texture* TextureCache::Stretched(const std::shared_ptr<Texture>& texture, SDL_Texture* from,
                                     const SDL_Rect& src, int width, int height, int flip, long frame) {
  if (!texture || !from || !renderer_ || width <= 0 || height <= 0) return nullptr;
  auto it = entries_.find(texture.get());
  if (it == entries_.end() || !SameOwner(it->second.owner, texture)) return nullptr;
  Entry& entry = it->second;
  if (std::find(entry.levels.begin(), entry.levels.end(), from) == entry.levels.end()) return nullptr;
  auto same = std::find_if(entry.stretches.begin(), entry.stretches.end(), [&](const Stretch& s) {
    return s.from == from && s.width == width && s.height == height && s.flip == flip &&
           SDL_RectEquals(&s.src, &src);
  });
  if (same == entry.stretches.end()) {
    // A size not seen before: noted, and made if it is asked for again within a few frames. A size that
    // changes every frame (a picture growing as it pops in) is never made.
    if (entry.stretches.size() < kStretchesPerPicture) {
      entry.stretches.push_back({from, src, width, height, flip, nullptr, frame});
    } else {
      auto oldest =
          std::min_element(entry.stretches.begin(), entry.stretches.end(),
                           [](const Stretch& a, const Stretch& b) { return a.lastFrame < b.lastFrame; });
      FreeStretch(*oldest);
      *oldest = {from, src, width, height, flip, nullptr, frame};
    }
    return nullptr;
  }
  const bool again = same->lastFrame < frame && same->lastFrame >= frame - kAskedAgainWithin;
  if (same->lastFrame < frame) same->lastFrame = frame;
  const std::size_t bytes = std::size_t(width) * std::size_t(height) * 4;
  if (!same->copy && again && stretchedBytes_ + bytes <= kStretchedBytes &&
      (same->copy = StretchNow(from, from == entry.levels[0] ? texture->Surface() : nullptr, src, width,
                               height, flip)))
    stretchedBytes_ += bytes;
  return same->copy;
}

SDL_Texture* TextureCache::StretchNow(SDL_Texture* from, const SDL_Surface* texels, const SDL_Rect& src,
                                      int width, int height, int flip) {
  Uint32 format = 0;
  int fromWidth = 0, fromHeight = 0;
  if (SDL_QueryTexture(from, &format, nullptr, &fromWidth, &fromHeight) != 0) return nullptr;
  // Filtered here, the copy needs no drawing target: SDL's switch to one and back, and the readback of a
  // mirrored copy, made it take a third longer (half longer mirrored).
  if (texels && format == SDL_PIXELFORMAT_ARGB8888 && texels->w == fromWidth && texels->h == fromHeight) {
    std::vector<uint32_t> stretched(std::size_t(width) * std::size_t(height));
    if (TurnedCopy::Stretch(texels, src, width, height, flip, stretched.data(), stretch_)) {
      SDL_Texture* made = MakeTexture(format, width, height);
      if (made && SDL_UpdateTexture(made, nullptr, stretched.data(), width * 4) != 0) {
        SDL_DestroyTexture(made);
        made = nullptr;
      }
      if (made) SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
      return made;
    }
  }
  SDL_Texture* made = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!made) return nullptr;
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(from, &blend);
  Uint8 r = 255, g = 255, b = 255, a = 255;
  SDL_GetTextureColorMod(from, &r, &g, &b);
  SDL_GetTextureAlphaMod(from, &a);
  // Copied as it is, the filter alone: SDL stretches a blended picture the same way into a surface of its
  // own before it blends that.
  SDL_SetTextureBlendMode(from, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(from, 255, 255, 255);
  SDL_SetTextureAlphaMod(from, 255);
  bool ok = false;
  {
    KeptTarget kept(renderer_);
    ok = SDL_SetRenderTarget(renderer_, made) == 0 && SDL_RenderCopy(renderer_, from, &src, nullptr) == 0;
  }
  SDL_SetTextureBlendMode(from, blend);
  SDL_SetTextureColorMod(from, r, g, b);
  SDL_SetTextureAlphaMod(from, a);
  if (!ok) {
    SDL_DestroyTexture(made);
    return nullptr;
  }
  if (flip != SDL_FLIP_NONE) made = Mirrored(made, format, width, height, flip);
  if (made) SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
  return made;
}

SDL_Texture* TextureCache::Mirrored(SDL_Texture* stretched, Uint32 format, int width, int height, int flip) {
  // SDL mirrors a picture by moving whole texels (before it blends them): the stretched copy's texels,
  // read back and moved here once, are the same.
  std::vector<uint32_t> texels(std::size_t(width) * std::size_t(height));
  bool read = false;
  {
    KeptTarget kept(renderer_);
    read = SDL_SetRenderTarget(renderer_, stretched) == 0 &&
           SDL_RenderReadPixels(renderer_, nullptr, format, texels.data(), width * 4) == 0;
  }
  SDL_DestroyTexture(stretched);
  if (!read) return nullptr;
  if (flip & SDL_FLIP_HORIZONTAL)
    for (int y = 0; y < height; ++y) {
      auto row = texels.begin() + std::ptrdiff_t(y) * width;
      std::reverse(row, row + width);
    }
  if (flip & SDL_FLIP_VERTICAL)
    for (int y = 0; y < height / 2; ++y)
      std::swap_ranges(texels.begin() + std::ptrdiff_t(y) * width,
                       texels.begin() + std::ptrdiff_t(y + 1) * width,
                       texels.begin() + std::ptrdiff_t(height - 1 - y) * width);
  SDL_Texture* made = MakeTexture(format, width, height);
  if (made && SDL_UpdateTexture(made, nullptr, texels.data(), width * 4) != 0) {
    SDL_DestroyTexture(made);
    made = nullptr;
  }
  return made;
}

std::size_t TextureCache::StretchedCount() const {
  std::size_t count = 0;
  for (const auto& [key, entry] : entries_)
    count += std::count_if(entry.stretches.begin(), entry.stretches.end(),
                           [](const Stretch& s) { return s.copy; });
  return count;
}

int TextureCache::ClampLevel(const Texture& texture, int level) {
  // Pictures of files decode to RGBA32; other surfaces are uploaded as they are.
  const SDL_Surface* surface = texture.Surface();
  const bool halvable = surface ? surface->format->format == SDL_PIXELFORMAT_RGBA32 : !texture.file.empty();
  return halvable ? std::clamp(level, 0, kLevels - 1) : 0;
}

bool TextureCache::Has(const std::shared_ptr<Texture>& texture, int level) const {
  if (!texture) return false;
  auto it = entries_.find(texture.get());
  return it != entries_.end() && SameOwner(it->second.owner, texture) &&
         it->second.tried[ClampLevel(*texture, level)];
}

SDL_Texture* TextureCache::Get(const std::shared_ptr<Texture>& texture, int level) {
  if (!texture || !renderer_) return nullptr;
  auto it = entries_.find(texture.get());
  if (it != entries_.end() && !SameOwner(it->second.owner, texture)) {
    Free(it->second);
    entries_.erase(it);
    it = entries_.end();
  }
  if (it == entries_.end()) it = entries_.emplace(texture.get(), Entry{texture, {}, {}, false, {}}).first;
  Entry& entry = it->second;
  level = ClampLevel(*texture, level);
  if (entry.tried[level]) return entry.levels[level];
  if (!texture->Surface() && later_) {
    // The nearest uploaded level, larger ones first.
    SDL_Texture* standIn = nullptr;
    for (int d = 1; d < kLevels && !standIn; ++d) {
      if (level - d >= 0 && entry.levels[level - d]) standIn = entry.levels[level - d];
      if (!standIn && level + d < kLevels && entry.levels[level + d]) standIn = entry.levels[level + d];
    }
    if (standIn) {
      later_(texture, level);
      return standIn;
    }
  }
  entry.tried[level] = true;
  if (!Drawable(*texture)) return nullptr;
  if (!texture->Surface() &&
      !(decoder_ ? decoder_(*texture) : PictureDecoder::DecodeNow(texture->file, *texture))) {
    Log::Warning("Cannot decode the picture " + texture->file);
    texture->file.clear();  // said once, not tried again
    return nullptr;
  }
  entry.uploadedSincePrune = true;
  if (level == 0) return entry.levels[0] = Upload(texture->Surface());
  // Each level from the one above: the last one halved when it is this picture's (the levels of a picture
  // are made one after another), else afresh from the decoded pixels.
  SDL_Surface* current = texture->Surface();
  int from = 0;
  if (halved_.surface && halved_.level < level && !texture->file.empty() &&
      SameOwner(halved_.owner, texture)) {
    current = halved_.surface;
    from = halved_.level;
  }
  SDL_Surface* owned = nullptr;
  for (int i = from; i < level && current->w > 1 && current->h > 1; ++i) {
    SDL_Surface* next = Halve(current);
    if (owned) SDL_FreeSurface(owned);
    if (!next) return nullptr;
    current = owned = next;
  }
  entry.levels[level] = Upload(current);
  if (owned) {
    DropHalved();
    if (level + 1 < kLevels && !texture->file.empty()) {
      halved_ = {texture, level, owned};
    } else {
      SDL_FreeSurface(owned);
    }
  }
  return entry.levels[level];
}

void TextureCache::DropHalved() {
  if (halved_.surface) SDL_FreeSurface(halved_.surface);
  halved_ = {};
}

void TextureCache::Prune(long frame) {
  DropHalved();
  const long since = lastPruneFrame_;
  lastPruneFrame_ = frame;
  for (auto it = entries_.begin(); it != entries_.end();) {
    Entry& entry = it->second;
    if (entry.owner.expired()) {
      Free(entry);
      it = entries_.erase(it);
      continue;
    }
    if (!entry.uploadedSincePrune)
      if (auto texture = entry.owner.lock(); texture && !texture->file.empty() && !texture->drawnStretched)
        texture->pixels.reset();
    entry.uploadedSincePrune = false;
    std::erase_if(entry.stretches, [&](Stretch& s) {
      if (s.lastFrame >= since) return false;
      FreeStretch(s);
      return true;
    });
    ++it;
  }
}

void TextureCache::Clear() {
  DropHalved();
  for (auto& [key, entry] : entries_) Free(entry);
  entries_.clear();
}

}  // namespace engine
