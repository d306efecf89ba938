#pragma once
// Collects textured quads that share a texture and a blend mode, and draws them with one
// SDL_RenderGeometry call when either changes or when asked.
// SDL's software triangle filler (2.26) overflows, reading outside the texture, once a triangle's pixel
// area times the texture's size passes about 2^29; on the software renderer large quads are therefore cut
// into a grid of smaller ones, which draws the same picture. That filler also costs about 25 ns a pixel,
// against 2 to 9 for SDL's blitter, so on the software renderer quads that are upright rectangles (mirrored
// or not) are copied as rectangles instead, in their place in the drawing order.
#include <SDL.h>

#include <vector>

namespace engine {

class GeometryBatch {
 public:
  void SetRenderer(SDL_Renderer* renderer);
  /// A quad with its corners in order around it (any direction); texture null draws flat colour.
  void AddQuad(SDL_Texture* texture, SDL_BlendMode blend, const SDL_FPoint corners[4], const SDL_FPoint uv[4],
               SDL_Color color);
  void Flush();
  /// Whether the renderer fills in software (where filtering a picture down costs every frame).
  bool Software() const { return software_; }
  /// Geometry calls and rectangle copies made since the last reset.
  int Calls() const { return calls_; }
  int Copies() const { return copies_; }
  void ResetCalls() { calls_ = copies_ = 0; }

 private:
  static constexpr double kSoftwareLimit = double(1 << 27);  // pixel area x texture size, with room to spare

  SDL_Renderer* renderer_ = nullptr;
  bool software_ = false;
  SDL_Texture* texture_ = nullptr;
  SDL_BlendMode blend_ = SDL_BLENDMODE_BLEND;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  int calls_ = 0;
  int copies_ = 0;

  bool CopyAsRectangle(SDL_Texture* texture, SDL_BlendMode blend, const SDL_FPoint corners[4],
                       const SDL_FPoint uv[4], SDL_Color color);
};

}  // namespace engine
