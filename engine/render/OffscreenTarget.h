#pragma once
// An image in memory with a software SDL renderer drawing into it: drawing without a display.
#include <SDL.h>

#include <memory>

namespace engine {

class OffscreenTarget {
 public:
  /// Null when the image or its renderer cannot be made (SDL_GetError tells why).
  static std::unique_ptr<OffscreenTarget> Create(int width, int height);
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  SDL_Renderer* Renderer() const { return renderer_; }
  SDL_Surface* Surface() const { return surface_; }
  int Width() const { return surface_->w; }
  int Height() const { return surface_->h; }

 private:
  OffscreenTarget(SDL_Surface* surface, SDL_Renderer* renderer) : surface_(surface), renderer_(renderer) {}
  SDL_Surface* surface_;
  SDL_Renderer* renderer_;
};

}  // namespace engine
