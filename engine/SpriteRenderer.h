#pragma once
// Draws a sprite at its object's transform, ordered by sorting layer, order in layer, then depth.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Sprite.h"

namespace engine {

class SpriteRenderer : public Component {
 public:
  std::shared_ptr<Sprite> sprite;
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  glm::vec4 color{1, 1, 1, 1};
  bool flipX = false;
  bool flipY = false;
};

}  // namespace engine
