#pragma once
// The largest rectangle of a given aspect ratio centred in a drawable area: the game's screen inside a
// window of any shape, with bars on the two other sides.
#include <SDL.h>

namespace engine {

class Letterbox {
 public:
  static constexpr int kAspectWidth = 9;
  static constexpr int kAspectHeight = 16;

  /// Whole pixels; empty for an empty drawable.
  static SDL_Rect Fit(int drawableWidth, int drawableHeight, int aspectWidth = kAspectWidth,
                      int aspectHeight = kAspectHeight);
};

}  // namespace engine
