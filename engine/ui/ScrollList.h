#pragma once
// A horizontal list that scrolls sideways and recycles its cell views. A delegate tells it how many cells
// there are, how wide each one is (UI units), and gives the view of each cell that comes into sight; the
// delegate takes its views from GetCellView, which hands back a recycled copy of the template or a new one.
// Only the cells that overlap the viewport have views; a view that leaves is switched off and kept for the
// next cell that comes into sight, at most one spare for each side of the viewport.
//
// The list lies on the viewport's object (a UI rectangle that takes hits, so presses on empty parts
// scroll it too); `content` is a child rectangle that the list lays out and moves. Cell 0 is at the left.
// Drags scroll with the finger, past the ends with a rubber band; released, the list glides on and slows
// down, and springs back when it stands past an end. Scroll steps run on unscaled time.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "engine/ui/DragHandler.h"

namespace engine {

class RectTransform;
class ScrollList;

/// A cell view: the root component of the cell template.
class ScrollListCell : public Component {
 public:
  /// The cell it shows; -1 while it waits for reuse.
  int dataIndex = -1;
};

class ScrollListDelegate {
 public:
  virtual ~ScrollListDelegate() = default;
  virtual int GetNumberOfCells(ScrollList& list) = 0;
  virtual float GetCellViewSize(ScrollList& list, int dataIndex) = 0;
  /// The view for the cell, filled for it (from list.GetCellView).
  virtual ScrollListCell* GetCellView(ScrollList& list, int dataIndex) = 0;
};

class ScrollList : public Component, public DragHandler {
 public:
  /// The delegate: a component on any object that mixes in ScrollListDelegate.
  Ref<Component> delegate;
  Ref<RectTransform> content;
  /// Fraction of the gliding speed left after one second.
  float decelerationRate = 0.135f;
  /// Seconds the spring takes to bring the list back from past an end.
  float elasticity = 0.1f;
  /// Called with the normalised scroll position after every step that moved the list.
  std::vector<std::function<void(float)>> onValueChanged;

  /// Asks the delegate again for everything and opens at `scrollPositionFactor` of the scroll range
  /// (0 the left end, 1 the right end; values outside are held to the ends).
  void ReloadData(float scrollPositionFactor = 0);
  /// A switched-off view kept for reuse, switched on again, or a new copy of `cellTemplate` in the content.
  ScrollListCell* GetCellView(const TemplateRef& cellTemplate);
  /// Gives back a view taken from GetCellView that shows no cell (it is kept as a spare or destroyed).
  void ReturnCellView(ScrollListCell& view);

  /// How far the content is scrolled from the left end, in UI units.
  float ScrollPosition() const { return position_; }
  void SetScrollPosition(float position);
  /// The furthest scroll position (total width minus the viewport's width, at least 0).
  float ScrollRange() const;
  float NormalizedScrollPosition() const;
  float Velocity() const { return velocity_; }
  bool IsDragging() const { return dragging_; }
  int NumberOfCells() const { return static_cast<int>(sizes_.size()); }
  /// Left edge of a cell in the content, in UI units.
  float CellOffset(int dataIndex) const;
  /// The views showing cells, in cell order.
  std::vector<ScrollListCell*> ActiveCellViews() const;
  /// Every view the list holds: those showing cells and the spares.
  int CellViewCount() const;
  /// The cells that overlap the viewport now.
  int VisibleCellCount() const;

  void Update() override;

  void OnPointerDown(glm::vec2 screen) override;
  void OnPointerUp(glm::vec2 screen) override;
  void OnBeginDrag(glm::vec2 pressedAt) override;
  void OnDrag(glm::vec2 screen) override;
  void OnEndDrag(glm::vec2 screen) override;

 private:
  static constexpr std::size_t kSpares = 2;
  static constexpr double kStillSeconds = 0.05;

  float ViewportWidth() const;
  /// Screen pixels to UI units of the list's canvas.
  float PixelsToUnits(float pixels) const;
  void Place(float position);
  void Refresh();
  void Recycle(ScrollListCell& view);
  void TrimSpares();
  void NotifyValueChanged();

  std::vector<float> sizes_;
  std::vector<float> offsets_;
  float total_ = 0;
  float position_ = 0;
  float velocity_ = 0;  // UI units per second, positive towards the right end
  bool dragging_ = false;
  bool pressed_ = false;
  float dragStartPosition_ = 0;
  glm::vec2 dragStartPointer_{0};
  double lastMoveTime_ = 0;
  float lastFramePosition_ = 0;
  std::vector<Ref<ScrollListCell>> active_;  // in cell order
  std::vector<Ref<ScrollListCell>> spares_;
  TemplateRef lastTemplate_;
};

}  // namespace engine
