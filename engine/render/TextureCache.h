#pragma once
// The backend textures of the engine's textures, uploaded from their decoded pixels on first use and
// kept while the texture lives. Belongs to one SDL renderer: Clear it before that renderer goes.
// Besides the picture itself it can make smaller copies, each half the size of the one before, for
// renderers that filter in software: a picture drawn at half its size or less is then copied from the
// copy nearest its size instead of being filtered down every frame (and the full size is never uploaded
// if it is never drawn).
#include <SDL.h>

#include <array>
#include <memory>
#include <unordered_map>

#include "engine/Sprite.h"

namespace engine {

class TextureCache {
 public:
  static constexpr int kLevels = 4;  // the picture and three smaller copies

  TextureCache() = default;
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  void SetRenderer(SDL_Renderer* renderer);
  /// The uploaded texture, or its copy of `level` halvings (clamped while both sides stay 1 pixel or more);
  /// null for an empty texture or one without pixels.
  SDL_Texture* Get(const std::shared_ptr<Texture>& texture, int level = 0);
  /// Whether Get can give a texture for it (without uploading anything).
  static bool Drawable(const Texture& texture) { return texture.Surface() && !texture.IsEmpty(); }
  /// The level whose size is nearest above a picture shown `scale` times its size (0 at half size or more,
  /// and for small pictures).
  static int LevelFor(const Texture& texture, float scale);
  /// Frees the uploads of textures that are gone.
  void Prune();
  void Clear();
  std::size_t Size() const { return entries_.size(); }

 private:
  struct Entry {
    std::weak_ptr<Texture> owner;  // tells a texture apart from a later one at the same address
    std::array<SDL_Texture*, kLevels> levels{};
    std::array<bool, kLevels> tried{};
  };
  SDL_Texture* Upload(SDL_Surface* surface);
  static void Free(const Entry& entry);

  SDL_Renderer* renderer_ = nullptr;
  std::unordered_map<const Texture*, Entry> entries_;
};

}  // namespace engine
