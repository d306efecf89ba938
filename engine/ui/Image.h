#pragma once
// A sprite drawn over its UI rectangle.
#include <memory>

#include "engine/Screen.h"
#include "engine/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
 public:
  std::shared_ptr<Sprite> sprite;
  bool preserveAspect = false;  // fit the sprite inside the rectangle instead of stretching it

  /// Sizes the rectangle to the sprite's own size (its pixels at the canvas's reference pixels per unit)
  /// and pins its anchors together; nothing without a sprite.
  void SetNativeSize();
  /// The part of the rectangle (local units) the sprite covers.
  Rect DrawRect() const;
};

}  // namespace engine
