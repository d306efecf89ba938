#pragma once
// The backend textures of the engine's textures, uploaded from their decoded pixels on first use and
// kept while the texture lives. Belongs to one SDL renderer: Clear it before that renderer goes.
#include <SDL.h>

#include <memory>
#include <unordered_map>

#include "engine/Sprite.h"

namespace engine {

class TextureCache {
 public:
  TextureCache() = default;
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  void SetRenderer(SDL_Renderer* renderer);
  /// The uploaded texture; null for an empty texture or one without pixels.
  SDL_Texture* Get(const std::shared_ptr<Texture>& texture);
  /// Frees the uploads of textures that are gone.
  void Prune();
  void Clear();
  std::size_t Size() const { return entries_.size(); }

 private:
  struct Entry {
    std::weak_ptr<Texture> owner;  // tells a texture apart from a later one at the same address
    SDL_Texture* texture = nullptr;
  };
  SDL_Renderer* renderer_ = nullptr;
  std::unordered_map<const Texture*, Entry> entries_;
};

}  // namespace engine
