#include "engine/render/GeometryBatch.h"

namespace engine {

void GeometryBatch::AddQuad(SDL_Texture* texture, SDL_BlendMode blend, const SDL_FPoint corners[4],
                            const SDL_FPoint uv[4], SDL_Color color) {
  if (!vertices_.empty() && (texture != texture_ || blend != blend_)) Flush();
  texture_ = texture;
  blend_ = blend;
  const int base = static_cast<int>(vertices_.size());
  for (int i = 0; i < 4; ++i) vertices_.push_back(SDL_Vertex{corners[i], color, uv[i]});
  for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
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
  SDL_RenderGeometry(renderer_, texture_, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                     static_cast<int>(indices_.size()));
  ++calls_;
  vertices_.clear();
  indices_.clear();
}

}  // namespace engine
