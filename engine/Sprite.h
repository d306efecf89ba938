#pragma once
// Textures and sprites: a region of a texture with its pixels per unit and pivot.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/Screen.h"

namespace engine {

struct Texture {
  std::string name;  // file or description, for logs
  int width = 0;
  int height = 0;
  std::shared_ptr<void> pixels;  // backend data (an SDL surface or texture), owned by the renderer
};

struct Sprite {
  std::shared_ptr<Texture> texture;
  Rect region;  // in texture pixels, origin at the bottom left
  float pixelsPerUnit = 100;
  glm::vec2 pivot{0.5f, 0.5f};  // 0..1 from the region's bottom left

  glm::vec2 SizeInUnits() const { return {region.width / pixelsPerUnit, region.height / pixelsPerUnit}; }
};

}  // namespace engine
