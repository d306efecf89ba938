#pragma once
// A UI rectangle: anchors in the parent rectangle, a pivot, an anchored position and a size delta, in UI
// units (those of the 1080 x 1920 reference; see Canvas). It drives its object's local position (x, y),
// which stays the one truth: moving the transform moves the rectangle, and changing a parent's
// rectangle lays its children out again so that each keeps its anchored position.
//
// The rectangle of an object with anchors amin..amax and parent rectangle P:
//   size = P.size * (amax - amin) + sizeDelta,
//   local position = P.min + P.size * lerp(amin, amax, pivot) + anchoredPosition.
#include <glm/glm.hpp>
#include <string>

#include "engine/Screen.h"
#include "engine/core/Component.h"

namespace engine {

class Canvas;
class SceneObject;

class RectTransform : public Component {
 public:
  /// The object's rectangle transform, added if it has none.
  static RectTransform& Of(SceneObject& object);
  /// A new child object with a rectangle transform.
  static RectTransform& CreateChild(SceneObject& parent, std::string name);

  glm::vec2 AnchorMin() const { return anchorMin_; }
  glm::vec2 AnchorMax() const { return anchorMax_; }
  glm::vec2 Pivot() const { return pivot_; }
  glm::vec2 SizeDelta() const { return sizeDelta_; }
  glm::vec2 AnchoredPosition() const;
  void SetAnchorMin(glm::vec2 v) { SetAnchors(v, anchorMax_); }
  void SetAnchorMax(glm::vec2 v) { SetAnchors(anchorMin_, v); }
  void SetAnchors(glm::vec2 min, glm::vec2 max);
  void SetPivot(glm::vec2 pivot);
  void SetSizeDelta(glm::vec2 sizeDelta);
  void SetAnchoredPosition(glm::vec2 position);
  /// Sets the size delta so that the rectangle has this size under the current anchors.
  void SetSize(glm::vec2 size);

  /// The rectangle in the object's own units, relative to its pivot (the pivot is the local origin).
  Rect LocalRect() const;
  glm::vec2 Size() const;
  /// The parent's local rectangle; empty when the parent has no rectangle transform.
  Rect ParentRect() const;

  /// The canvas whose view this rectangle is drawn in (the outermost one above it), or null.
  Canvas* GetCanvas() const;
  /// Bounds of the rectangle in UI units of its canvas, from the canvas's bottom-left corner.
  Rect CanvasRect() const;
  /// Bounds of the rectangle in world units (x, y).
  Rect WorldRect() const;
  /// WorldRect for a caller asking about many rectangles of one canvas in a row: it lays the canvas out
  /// once first (Canvas::Refresh, which WorldRect does on every call) and changes nothing in between.
  Rect WorldRectAsLaidOut() const;
  /// Bounds of the rectangle in screen pixels.
  Rect ScreenRect() const;
  /// World corners: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(glm::vec3 out[4]) const;

  glm::vec3 WorldPosition() const;
  /// Puts the pivot at a world point (for a 2D point, keeping the current world depth).
  void SetWorldPosition(glm::vec3 world);
  void SetWorldPosition(glm::vec2 world);
  /// The point of the rectangle's plane under a screen pixel, in the rectangle's local units; false when
  /// the plane is seen edge-on or there is no canvas.
  bool ScreenPointToLocalPoint(glm::vec2 screen, glm::vec2& local) const;
  bool ContainsScreenPoint(glm::vec2 screen) const;

 private:
  friend class Canvas;
  static Rect RectIn(Rect parent, glm::vec2 amin, glm::vec2 amax, glm::vec2 pivot, glm::vec2 sizeDelta);
  static glm::vec2 AnchorPoint(Rect parent, glm::vec2 amin, glm::vec2 amax, glm::vec2 pivot);
  void SetLocalXY(glm::vec2 p);
  /// After this rectangle changed from `before`, keeps every child's anchored position.
  void LayOutChildren(Rect before);
  void LayOutIn(Rect parentBefore, Rect parentNow);
  void CornersAsLaidOut(glm::vec3 out[4]) const;
  Rect BoundsAsLaidOut() const;
  /// Local-to-canvas matrix; identity when there is no canvas.
  glm::mat4 ToCanvas(const Canvas*& canvas) const;

  glm::vec2 anchorMin_{0.5f, 0.5f};
  glm::vec2 anchorMax_{0.5f, 0.5f};
  glm::vec2 pivot_{0.5f, 0.5f};
  glm::vec2 sizeDelta_{100, 100};
};

}  // namespace engine
