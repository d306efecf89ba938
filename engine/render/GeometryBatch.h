#pragma once
// Collects textured quads that share a texture and a blend mode, and draws them with one
// SDL_RenderGeometry call when either changes or when asked.
#include <SDL.h>

#include <vector>

namespace engine {

class GeometryBatch {
 public:
  void SetRenderer(SDL_Renderer* renderer) {
    Flush();
    renderer_ = renderer;
  }
  /// A quad with its corners in order around it (any direction); texture null draws flat colour.
  void AddQuad(SDL_Texture* texture, SDL_BlendMode blend, const SDL_FPoint corners[4], const SDL_FPoint uv[4],
               SDL_Color color);
  void Flush();
  /// Geometry calls made since the last reset.
  int Calls() const { return calls_; }
  void ResetCalls() { calls_ = 0; }

 private:
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_BlendMode blend_ = SDL_BLENDMODE_BLEND;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  int calls_ = 0;
};

}  // namespace engine
