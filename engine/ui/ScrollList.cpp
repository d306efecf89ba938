/*
 * Lays cells on one long strip and gives views only to those that overlap the viewport. ReloadData
 * builds the size and offset tables that the other methods read, so it has to run before cells can
 * appear. Reloads, drags and the glide in Update all move the list through Place, which shifts the
 * content, refreshes the views and then notifies. Refresh asks the delegate for missing views, and
 * the delegate calls back into GetCellView here to take a spare or a new copy.
 */
#include "engine/ui/ScrollList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// How far a drag past an end shows: it gives way more and more, never beyond one viewport.
float RubberBand(float over, float viewSize) {
  if (viewSize <= 0) return 0;
  // The slope falls as `over` grows: in a viewport 100 wide, a drag 100 past the end shows as (1 -
  // 1 / 1.55) * 100, about 35.5.
  return (1 - 1 / (over * 0.55f / viewSize + 1)) * viewSize;
}

// A critically damped spring towards `target` that arrives in about `smoothTime` seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // Keeps omega finite when the elasticity is set to 0.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2 / smoothTime;
  const float x = omega * dt;
  // Approximates exp(-x) and stays between 0 and 1 for long frames too: a smoothTime of 0.1 and a
  // dt of 0.02 give x = 0.4 and a decay of about 0.67.
  const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // True when the step reached or crossed the target from either side; stopping there keeps the
  // spring from swinging back.
  if ((target - current > 0) == (output > target)) {
    output = target;
    velocity = 0;
  }
  return output;
}

}  // namespace

float ScrollList::ViewportWidth() const { return RectTransform::Of(Object()).Size().x; }

float ScrollList::ScrollRange() const { return std::max(0.0f, total_ - ViewportWidth()); }

float ScrollList::NormalizedScrollPosition() const {
  const float range = ScrollRange();
  // Content that fits the viewport has no range and reports 0. Past an end the result leaves 0..1,
  // because position_ is not clamped here.
  return range > 0 ? position_ / range : 0;
}

float ScrollList::CellOffset(int dataIndex) const {
  if (dataIndex < 0 || dataIndex >= NumberOfCells()) return 0;
  return offsets_[static_cast<std::size_t>(dataIndex)];
}

float ScrollList::PixelsToUnits(float pixels) const {
  const Canvas* canvas = RectTransform::Of(Object()).GetCanvas();
  const float scale = canvas ? canvas->ScaleFactor() : 1;
  return scale > 0 ? pixels / scale : pixels;
}

void ScrollList::ReloadData(float scrollPositionFactor) {
  sizes_.clear();
  offsets_.clear();
  total_ = 0;
  // A delegate that is unset or does not mix in ScrollListDelegate gives an empty list.
  auto* source = dynamic_cast<ScrollListDelegate*>(delegate.Get());
  const int count = source ? source->GetNumberOfCells(*this) : 0;
  for (int i = 0; i < count; ++i) {
    // Negative sizes count as 0 so that offsets_ never decreases, which the binary search in
    // Refresh relies on.
    const float size = std::max(0.0f, source->GetCellViewSize(*this, i));
    // Widths of 100, 50 and 80 give offsets 0, 100 and 150 and a total of 230.
    offsets_.push_back(total_);
    sizes_.push_back(size);
    total_ += size;
  }
  // Every view is filled again; they wait as spares until the refresh asks for them.
  for (const Ref<ScrollListCell>& view : active_)
    if (ScrollListCell* v = view.Get()) Recycle(*v);
  // The spares may exceed kSpares here; they are trimmed only at the end of the refresh inside
  // Place, once it has reused what it needs.
  active_.clear();
  if (RectTransform* rect = content.Get()) {
    rect->SetAnchors({0, 0}, {0, 1});
    rect->SetPivot({0, 0.5f});
    rect->SetSizeDelta({total_, 0});
  }
  velocity_ = 0;
  Place(std::clamp(scrollPositionFactor, 0.0f, 1.0f) * ScrollRange());
  // Keeps the jump to the new position from being measured as drag speed in the next Update.
  lastFramePosition_ = position_;
}

ScrollListCell* ScrollList::GetCellView(const TemplateRef& cellTemplate) {
  while (!spares_.empty()) {
    ScrollListCell* view = spares_.back().Get();
    spares_.pop_back();
    // A spare can be destroyed from outside while it waits, so dead entries are dropped until a
    // live one turns up.
    if (!view || view->IsPendingDestroy()) continue;
    view->Object().SetActive(true);
    return view;
  }
  if (!cellTemplate || !content) return nullptr;
  SceneObject& made = Rt().Instantiate(*cellTemplate, &content->Object());
  auto* view = made.GetComponent<ScrollListCell>();
  // A template without a ScrollListCell on its root is of no use here: the copy is destroyed and
  // the caller gets null.
  if (!view) Rt().Destroy(&made);
  return view;
}

void ScrollList::ReturnCellView(ScrollListCell& view) {
  Recycle(view);
  TrimSpares();
}

void ScrollList::Recycle(ScrollListCell& view) {
  view.dataIndex = -1;
  view.Object().SetActive(false);
  spares_.push_back(&view);
}

void ScrollList::TrimSpares() {
  while (spares_.size() > kSpares) {
    // Reuse takes from the back and trimming from the front, so the spares that have waited
    // longest go first.
    if (ScrollListCell* view = spares_.front().Get()) Rt().Destroy(&view->Object());
    spares_.erase(spares_.begin());
  }
}

void ScrollList::SetScrollPosition(float position) {
  velocity_ = 0;
  // The position is not held to the range; one past an end is sprung back by the following
  // Updates.
  Place(position);
}

void ScrollList::Place(float position) {
  // position_ must be set before Refresh, which reads it to find the visible cells; listeners run
  // last and so find the views already updated.
  position_ = position;
  if (RectTransform* rect = content.Get()) rect->SetAnchoredPosition({-position_, 0});
  Refresh();
  NotifyValueChanged();
}

void ScrollList::Refresh() {
  const float left = position_, right = position_ + ViewportWidth();
  auto visible = [&](int i) {
    const auto k = static_cast<std::size_t>(i);
    // The index checks come first because they guard the table lookups. The strict comparisons
    // leave out a cell that only touches an edge of the viewport.
    return i >= 0 && i < NumberOfCells() && offsets_[k] < right && offsets_[k] + sizes_[k] > left;
  };
  // Views that left go first, so that the cells coming in can reuse them.
  std::vector<Ref<ScrollListCell>> kept;
  for (const Ref<ScrollListCell>& ref : active_) {
    ScrollListCell* view = ref.Get();
    if (!view) continue;
    if (visible(view->dataIndex))
      kept.push_back(ref);
    else
      Recycle(*view);
  }
  active_ = std::move(kept);

  auto* source = dynamic_cast<ScrollListDelegate*>(delegate.Get());
  const auto after = std::upper_bound(offsets_.begin(), offsets_.end(), left);
  // The cell before the first offset beyond `left` is the one under the left edge: offsets 0, 100,
  // 150 and left 120 give cell 1. A negative `left` is held to cell 0.
  const int first = std::max(0, static_cast<int>(after - offsets_.begin()) - 1);
  for (int i = first; i < NumberOfCells() && offsets_[static_cast<std::size_t>(i)] < right; ++i) {
    if (!visible(i)) continue;
    const bool shown = std::any_of(active_.begin(), active_.end(), [i](const Ref<ScrollListCell>& ref) {
      return ref.Get() && ref->dataIndex == i;
    });
    // Cells that kept their view are not requested again, so the delegate fills a view only as its
    // cell comes into sight.
    if (shown || !source) continue;
    ScrollListCell* view = source->GetCellView(*this, i);
    if (!view) continue;
    view->dataIndex = i;
    if (content && view->Object().Parent() != &content->Object())
      view->Object().SetParent(&content->Object(), false);
    RectTransform& rect = RectTransform::Of(view->Object());
    rect.SetAnchors({0, 0}, {0, 1});
    rect.SetPivot({0, 0.5f});
    rect.SetSizeDelta({sizes_[static_cast<std::size_t>(i)], 0});
    rect.SetAnchoredPosition({offsets_[static_cast<std::size_t>(i)], 0});
    active_.push_back(view);
  }
  // Cells coming in on the left were appended behind the kept ones, so cell order has to be
  // restored.
  std::sort(active_.begin(), active_.end(), [](const Ref<ScrollListCell>& a, const Ref<ScrollListCell>& b) {
    return (a.Get() ? a->dataIndex : -1) < (b.Get() ? b->dataIndex : -1);
  });
  TrimSpares();
}

void ScrollList::NotifyValueChanged() {
  const float value = NormalizedScrollPosition();
  // Iterates over a copy so that a listener may add or remove listeners while it is being called.
  auto listeners = onValueChanged;
  for (auto& listener : listeners)
    if (listener) listener(value);
}

std::vector<ScrollListCell*> ScrollList::ActiveCellViews() const {
  std::vector<ScrollListCell*> out;
  for (const Ref<ScrollListCell>& ref : active_)
    if (ScrollListCell* view = ref.Get()) out.push_back(view);
  return out;
}

int ScrollList::CellViewCount() const {
  int n = 0;
  for (const auto* list : {&active_, &spares_})
    for (const Ref<ScrollListCell>& ref : *list)
      if (ScrollListCell* view = ref.Get(); view && !view->IsPendingDestroy()) ++n;
  return n;
}

int ScrollList::VisibleCellCount() const {
  const float left = position_, right = position_ + ViewportWidth();
  int n = 0;
  for (std::size_t i = 0; i < sizes_.size(); ++i) n += offsets_[i] < right && offsets_[i] + sizes_[i] > left;
  return n;
}

void ScrollList::Update() {
  const float dt = Rt().time.unscaledDeltaTime;
  // A frame without time would divide by zero in the speed below.
  if (dt <= 0) return;
  if (dragging_) {
    // The speed of the finger, smoothed over the last frames, is the speed the list glides on with.
    const float instant = (position_ - lastFramePosition_) / dt;
    // At a dt of 0.02 the speed closes a fifth of the gap to the latest reading; the cap of 1
    // stops long frames from overshooting it.
    velocity_ += (instant - velocity_) * std::min(1.0f, dt * 10);
    lastFramePosition_ = position_;
    return;
  }
  lastFramePosition_ = position_;
  // A held finger suspends both the glide and the spring.
  if (pressed_) return;
  const float range = ScrollRange();
  float position = position_;
  if (position < 0 || position > range) {
    position = SmoothDamp(position, std::clamp(position, 0.0f, range), velocity_, elasticity, dt);
    if (std::abs(position - std::clamp(position, 0.0f, range)) < 0.5f) {
      position = std::clamp(position, 0.0f, range);
      velocity_ = 0;
    }
  } else if (velocity_ != 0) {
    // Raising the rate to dt makes the slowdown independent of the frame rate: 1000 units per
    // second fall to 135 after one second at 0.135.
    velocity_ *= std::pow(decelerationRate, dt);
    if (std::abs(velocity_) < 1) velocity_ = 0;
    position += velocity_ * dt;
  }
  if (position != position_) Place(position);
  lastFramePosition_ = position_;
}

void ScrollList::OnPointerDown(glm::vec2) {
  pressed_ = true;
  velocity_ = 0;  // a finger on the list stops it
}

void ScrollList::OnPointerUp(glm::vec2) { pressed_ = false; }

void ScrollList::OnBeginDrag(glm::vec2 pressedAt) {
  dragging_ = true;
  dragStartPointer_ = pressedAt;
  dragStartPosition_ = position_;
  lastFramePosition_ = position_;
  lastMoveTime_ = Rt().time.unscaledTime;
  velocity_ = 0;
}

void ScrollList::OnDrag(glm::vec2 screen) {
  if (!dragging_) return;
  // Measured from the start of the drag, so rubber banding does not build up between calls. At a
  // scale of 2, a finger 100 pixels to the left moves the list from 30 to 80.
  const float raw = dragStartPosition_ - PixelsToUnits(screen.x - dragStartPointer_.x);
  const float range = ScrollRange(), view = ViewportWidth();
  float position = raw;
  if (raw < 0)
    position = -RubberBand(-raw, view);
  else if (raw > range)
    position = range + RubberBand(raw - range, view);
  // A motionless finger leaves lastMoveTime_ alone, which is how OnEndDrag detects a rest before
  // the release.
  if (position == position_) return;
  lastMoveTime_ = Rt().time.unscaledTime;
  Place(position);
}

void ScrollList::OnEndDrag(glm::vec2 screen) {
  // Has to come before dragging_ is cleared, or OnDrag would ignore the last movement.
  OnDrag(screen);
  dragging_ = false;
  // A finger that stood still before it lifted lets the list rest where it is.
  if (Rt().time.unscaledTime - lastMoveTime_ > kStillSeconds) velocity_ = 0;
}

}  // namespace engine
