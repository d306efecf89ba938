#include "engine/render/TextureCache.h"

namespace engine {
namespace {
bool SameOwner(const std::weak_ptr<Texture>& a, const std::shared_ptr<Texture>& b) {
  return !a.owner_before(b) && !b.owner_before(a);
}
}  // namespace

TextureCache::~TextureCache() { Clear(); }

void TextureCache::SetRenderer(SDL_Renderer* renderer) {
  if (renderer == renderer_) return;
  Clear();
  renderer_ = renderer;
}

SDL_Texture* TextureCache::Get(const std::shared_ptr<Texture>& texture) {
  if (!texture || !renderer_) return nullptr;
  auto it = entries_.find(texture.get());
  if (it != entries_.end()) {
    if (SameOwner(it->second.owner, texture)) return it->second.texture;
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    entries_.erase(it);
  }
  Entry entry{texture, nullptr};
  if (SDL_Surface* surface = texture->Surface(); surface && !texture->IsEmpty()) {
    entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (entry.texture) {
      SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
    }
  }
  return entries_.emplace(texture.get(), entry).first->second.texture;
}

void TextureCache::Prune() {
  std::erase_if(entries_, [](auto& pair) {
    if (!pair.second.owner.expired()) return false;
    if (pair.second.texture) SDL_DestroyTexture(pair.second.texture);
    return true;
  });
}

void TextureCache::Clear() {
  for (auto& [key, entry] : entries_)
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  entries_.clear();
}

}  // namespace engine
