#pragma once
// A texture (or part of one) drawn over its UI rectangle.
#include <memory>

#include "engine/Screen.h"
#include "engine/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
 public:
  std::shared_ptr<Texture> texture;
  Rect uvRect{0, 0, 1, 1};  // part of the texture, 0..1 from its bottom left
};

}  // namespace engine
