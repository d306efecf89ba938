/*
 * Fits an aspect ratio into a drawable by keeping the side that limits it, rounding the other and
 * centring the result.
 */
#include "engine/window/Letterbox.h"

#include <cmath>

namespace engine {

SDL_Rect Letterbox::Fit(int drawableWidth, int drawableHeight, int aspectWidth, int aspectHeight) {
  if (drawableWidth <= 0 || drawableHeight <= 0 || aspectWidth <= 0 || aspectHeight <= 0) return {0, 0, 0, 0};
  int w = drawableWidth, h = drawableHeight;
  // Compare in integers so that an exact 9:16 area is left whole.
  if (int64_t(drawableWidth) * aspectHeight > int64_t(drawableHeight) * aspectWidth) {
    // A 1920x1080 drawable at 9:16 gives 607.5, rounded to 608, and so a left edge at 656.
    w = static_cast<int>(std::lround(double(drawableHeight) * aspectWidth / aspectHeight));
  } else {
    h = static_cast<int>(std::lround(double(drawableWidth) * aspectHeight / aspectWidth));
  }
  w = w < 1 ? 1 : w;
  h = h < 1 ? 1 : h;
  return {(drawableWidth - w) / 2, (drawableHeight - h) / 2, w, h};
}

}  // namespace engine
