#pragma once
// A screen-space canvas: the root of a UI tree, laid over a camera's view (the main camera unless one is
// given). It scales the reference resolution to the camera's pixel rectangle (matching width, height or
// a blend, in log space) and places its object so that one UI unit covers the matching part of the
// view: every UI rectangle under it therefore has a world position, the point where it is drawn.
// Canvases draw and take hits by sorting layer, then sort order; a canvas nested in another is part of it.
#include <array>
#include <cstring>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/Screen.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {

class Camera;
class RectTransform;

class Canvas : public Component {
 public:
  Ref<Camera> worldCamera;   // none: the main camera
  float planeDistance = 10;  // world distance of the canvas plane in front of the camera
  std::string sortingLayerName = "UI";
  int sortingOrder = 0;
  glm::vec2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0;        // 0 matches the width, 1 the height
  float referencePixelsPerUnit = 100;  // sprite pixels per UI unit at 100 pixels per world unit

  /// The camera it is laid over, or null (then it covers the screen without a world position).
  Camera* GetCamera() const;
  bool IsRootCanvas() const;
  /// The outermost canvas on `object` or above it (the one its rectangles are laid out by), or null.
  static Canvas* Outermost(const SceneObject& object);
  /// Screen pixels per UI unit.
  float ScaleFactor() const;
  /// The canvas size in UI units.
  glm::vec2 Size() const;
  /// The pixel rectangle it covers.
  Rect PixelRect() const;
  /// World units per UI unit.
  float WorldPerUnit() const;
  /// Screen pixels to UI units from the canvas's bottom-left corner, and back.
  glm::vec2 ScreenToCanvasPoint(glm::vec2 screen) const;
  glm::vec2 CanvasToScreenPoint(glm::vec2 canvas) const;

  /// Lays the canvas over its camera's current view (done every frame and before every UI query).
  void Refresh() const;
  /// Whether the layout is as the last Refresh left it: nothing for Refresh to work out again.
  bool LaidOut() const;

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  // What a layout over the camera is made from, and what it leaves in the canvas's own rectangle and
  // transform, value by value. Refresh runs before every UI query, many times a frame: while every bit of
  // it is as the last Refresh left it, there is nothing to work out again.
  struct Layout {
    const Camera* camera = nullptr;
    // The pixel rectangle 4, the scaler's 4, the camera's 8, the parent's pose 23, the rectangle's 4,
    // the transform's 10.
    std::array<float, 53> values{};
    bool operator==(const Layout& other) const {
      return camera == other.camera && std::memcmp(values.data(), other.values.data(), sizeof values) == 0;
    }
  };
  Layout LayoutNow(const Camera* camera, Rect pixels, const RectTransform& rect) const;

  mutable std::optional<Layout> laidOut_;
};

}  // namespace engine
