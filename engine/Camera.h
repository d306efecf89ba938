#pragma once
// An orthographic camera looking along +z; screen pixels have their origin at the bottom left.
#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Screen.h"

namespace engine {

class Camera : public Component {
 public:
  float orthographicSize = 9.6f;  // half the visible height in world units
  bool isMain = false;            // the main camera, through which the game and the UI are drawn
  glm::vec4 backgroundColor{0, 0, 0, 1};
  int depth = 0;  // cameras draw in increasing depth
  /// Pixel size of what the camera draws into; 0 means the screen.
  int targetWidth = 0;
  int targetHeight = 0;

  /// The first enabled main camera, or null.
  static Camera* Main();

  int PixelWidth() const;
  int PixelHeight() const;
  float Aspect() const { return float(PixelWidth()) / float(PixelHeight()); }
  /// Screen point (pixels, z = depth in front of the camera) to a world point.
  glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
  glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
  /// The world rectangle seen at depth 0: bottom-left and top-right.
  glm::vec2 ViewMin() const { return glm::vec2(ScreenToWorldPoint({0, 0, 0})); }
  glm::vec2 ViewMax() const { return glm::vec2(ScreenToWorldPoint({float(PixelWidth()), float(PixelHeight()), 0})); }

  void OnEnabled() override;
  void OnDisabled() override;
};

}  // namespace engine
