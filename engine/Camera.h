#pragma once
// An orthographic camera looking along +z; screen pixels have their origin at the bottom left.
// It draws into a rectangle of its target (the screen unless a target size is given) and sees the
// objects whose layer is in its culling mask and whose sorting layer it draws.
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Screen.h"
#include "engine/core/Component.h"
#include "engine/world/Bounds.h"

namespace engine {

class SceneObject;

class Camera : public Component {
 public:
  float orthographicSize = 9.6f;  // half the visible height in world units
  bool isMain = false;            // the main camera, through which the game and the UI are drawn
  glm::vec4 backgroundColor{0, 0, 0, 1};
  int depth = 0;  // cameras draw in increasing depth
  /// Pixel size of what the camera draws into; 0 means the screen.
  int targetWidth = 0;
  int targetHeight = 0;
  Rect viewportRect{0, 0, 1, 1};           // part of the target it draws into, 0..1 from the bottom left
  uint32_t cullingMask = ~0u;              // object layers it draws (LayerMask bits)
  std::vector<std::string> sortingLayers;  // sorting layers it draws; empty means all

  /// The first enabled main camera of the runtime, or null.
  static Camera* Main(Runtime& runtime);
  /// The enabled cameras of the runtime in drawing order (depth, then the order they were enabled).
  static std::vector<Camera*> AllCameras(Runtime& runtime);

  int TargetWidth() const;
  int TargetHeight() const;
  /// The viewport in target pixels.
  Rect PixelRect() const;
  int PixelWidth() const;
  int PixelHeight() const;
  float Aspect() const;

  /// Screen point (pixels, z = depth in front of the camera) to a world point.
  glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
  glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
  /// Viewport points run 0..1 over the camera's pixel rectangle.
  glm::vec3 ScreenToViewportPoint(glm::vec3 screen) const;
  glm::vec3 ViewportToScreenPoint(glm::vec3 viewport) const;
  glm::vec3 ViewportToWorldPoint(glm::vec3 viewport) const {
    return ScreenToWorldPoint(ViewportToScreenPoint(viewport));
  }
  glm::vec3 WorldToViewportPoint(glm::vec3 world) const {
    return ScreenToViewportPoint(WorldToScreenPoint(world));
  }
  /// The world rectangle seen at depth 0: bottom-left and top-right of the pixel rectangle.
  glm::vec2 ViewMin() const;
  glm::vec2 ViewMax() const;
  /// The world rectangle seen (axis-aligned bounds of the view when the camera is turned).
  Rect ViewRect() const;

  /// Whether the camera draws objects of this layer and sorting layer at all.
  bool Culls(const SceneObject& object, std::string_view sortingLayer) const;
  bool Sees(const SceneObject& object, std::string_view sortingLayer) const {
    return !Culls(object, sortingLayer);
  }
  /// Whether it draws them and the world bounds overlap its view.
  bool Sees(const SceneObject& object, std::string_view sortingLayer, const Bounds& worldBounds) const;
  /// Whether any enabled camera sees them.
  static bool AnySees(Runtime& runtime, const SceneObject& object, std::string_view sortingLayer,
                      const Bounds& worldBounds);

  /// Takes every setting of `other`, its world pose and its object's layer; not whether it is the main
  /// camera.
  void CopyFrom(const Camera& other);

  void OnEnabled() override;
  void OnDisabled() override;
};

}  // namespace engine
