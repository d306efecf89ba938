/*
 * Turns the frame's touches or mouse state into calls on buttons and drag handlers, and keeps the
 * canvases laid out. Step refreshes the canvases, then feeds each pointer through Press, Move and
 * Release, which share one PressState per pointer id in pressed_. Press hit-tests once and records
 * the button and drag handler it found. Move and Release work from that record, not from what is
 * under the pointer now, except that a click needs a second hit test to agree.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DragHandler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/SortingLayers.h"

namespace engine {

SceneObject* UiRaycastResult::Object() const { return graphic ? &graphic->Object() : nullptr; }

EventSystem::EventSystem(Runtime& runtime) : runtime_(runtime), input_(runtime.Service<Input>()) {
  // Created after the input service, so its step runs after the input is gathered.
  runtime_.AddSystem(FramePhase::Input, *this);
  runtime_.AddSystem(FramePhase::Render, refresh_);
}

EventSystem::~EventSystem() {
  runtime_.RemoveSystem(refresh_);
  runtime_.RemoveSystem(*this);
}

void EventSystem::CanvasRefresh::Step(Runtime&) { events.RefreshCanvases(); }

void EventSystem::RefreshCanvases() {
  CanvasesFrontFirst(refreshing_);
  for (Canvas* canvas : refreshing_) canvas->Refresh();
}

void EventSystem::AddCanvas(Canvas& canvas) {
  // A canvas added twice keeps its first place, which matters because this order breaks ties in
  // the front-first list.
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
}

void EventSystem::RemoveCanvas(Canvas& canvas) { std::erase(canvases_, &canvas); }

std::vector<Canvas*> EventSystem::CanvasesFrontFirst() const {
  std::vector<Canvas*> out;
  CanvasesFrontFirst(out);
  return out;
}

void EventSystem::CanvasesFrontFirst(std::vector<Canvas*>& out) const {
  out.clear();
  // Walked backwards so that the canvas enabled last comes first among equals. With A (order 0), C
  // (order 5) and B (order 0) enabled in that turn, the list starts as B, C, A and sorts to C, B,
  // A.
  for (auto it = canvases_.rbegin(); it != canvases_.rend(); ++it)
    if ((*it)->IsActiveAndEnabled() && (*it)->IsRootCanvas()) out.push_back(*it);
  auto before = [](Canvas* a, Canvas* b) {
    int la = SortingLayers::Index(a->sortingLayerName), lb = SortingLayers::Index(b->sortingLayerName);
    if (la != lb) return la > lb;
    return a->sortingOrder > b->sortingOrder;
  };
  // A stable insertion sort: there are few canvases, and std::stable_sort takes a buffer from the heap.
  for (std::size_t i = 1; i < out.size(); ++i) {
    Canvas* canvas = out[i];
    std::size_t j = i;
    // The comparison is strict, so a canvas never passes an equal one and the tie order above
    // survives.
    for (; j > 0 && before(canvas, out[j - 1]); --j) out[j] = out[j - 1];
    out[j] = canvas;
  }
}

namespace {
void Collect(SceneObject& object, Canvas& canvas, glm::vec2 screen, int& depth,
             std::vector<UiRaycastResult>& out) {
  // An inactive object ends the walk for its whole branch, and its graphics take no depth numbers.
  if (!object.ActiveInHierarchy()) return;
  // A hit test changes nothing in the tree, so the components and children are walked in place.
  object.AnyComponent<Graphic>([&](Graphic& g) {
    // Numbered before the hit checks, so depth is the place among the graphics walked, not among
    // the hits.
    int at = depth++;
    if (!g.AcceptsHits()) return false;
    RectTransform* rt = g.GetRectTransform();
    if (rt && rt->ContainsScreenPoint(screen)) out.push_back({&g, &canvas, at, screen});
    return false;
  });
  for (SceneObject* child : object.WalkChildren()) Collect(*child, canvas, screen, depth, out);
}
}  // namespace

void EventSystem::RaycastAll(const PointerEventData& pointer, std::vector<UiRaycastResult>& out) {
  out.clear();
  for (Canvas* canvas : CanvasesFrontFirst()) {
    canvas->Refresh();
    std::size_t first = out.size();
    int depth = 0;
    Collect(canvas->Object(), *canvas, pointer.position, depth, out);
    // Collect appends in tree order, back to front, so only this canvas's slice is turned round.
    // Hits a0, a2 on the front canvas and b1 on the next give a2, a0, b1.
    std::reverse(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
  }
}

std::vector<UiRaycastResult> EventSystem::RaycastAll(glm::vec2 screen) {
  PointerEventData pointer(this);
  pointer.position = screen;
  std::vector<UiRaycastResult> out;
  RaycastAll(pointer, out);
  return out;
}

bool EventSystem::IsPointerOverUi(glm::vec2 screen) { return !RaycastAll(screen).empty(); }

Button* EventSystem::ButtonOf(const UiRaycastResult& hit) {
  // Interactability is not asked here: a button that is not interactable still hides the buttons
  // above it, and Release then refuses the click.
  for (SceneObject* o = hit.Object(); o; o = o->Parent())
    for (Button* b : o->GetComponents<Button>())
      if (b->IsActiveAndEnabled() && !b->IsPendingDestroy()) return b;
  return nullptr;
}

DragHandler* EventSystem::DragHandlerOf(const UiRaycastResult& hit) {
  for (SceneObject* o = hit.Object(); o; o = o->Parent())
    for (const auto& owned : o->AllComponents())
      if (auto* handler = dynamic_cast<DragHandler*>(owned.get()))
        if (owned->IsActiveAndEnabled() && !owned->IsPendingDestroy()) return handler;
  return nullptr;
}

// Asked again for each move and release, because the target can be disabled after the press.
DragHandler* EventSystem::Handler(const PressState& state) {
  Component* target = state.dragTarget.Get();
  if (!target || !target->IsActiveAndEnabled()) return nullptr;
  return dynamic_cast<DragHandler*>(target);
}

Button* EventSystem::ButtonAt(glm::vec2 screen) {
  PointerEventData pointer(this);
  pointer.position = screen;
  RaycastAll(pointer, scratch_);
  // Only the front hit counts: a graphic with no button on or above it blocks a button that lies
  // behind it.
  return scratch_.empty() ? nullptr : ButtonOf(scratch_.front());
}

void EventSystem::Press(int pointerId, glm::vec2 screen) {
  PointerEventData pointer(this);
  pointer.position = screen;
  RaycastAll(pointer, scratch_);
  PressState state;
  state.start = screen;
  if (!scratch_.empty()) {
    state.button = ButtonOf(scratch_.front());
    if (DragHandler* handler = DragHandlerOf(scratch_.front())) {
      // Kept as a component so that later events can check that it is still there and enabled,
      // which the bare interface cannot tell.
      state.dragTarget = dynamic_cast<Component*>(handler);
      runtime_.Guard(state.dragTarget.Get(), "OnPointerDown", [&] { handler->OnPointerDown(screen); });
    }
  }
  pressed_[pointerId] = state;
}

void EventSystem::Move(int pointerId, glm::vec2 screen) {
  auto it = pressed_.find(pointerId);
  if (it == pressed_.end()) return;
  PressState& state = it->second;
  DragHandler* handler = Handler(state);
  // Without a usable handler the press never becomes a drag, so it can still click however far it
  // wanders, if it ends over the same button.
  if (!handler) return;
  Component* target = state.dragTarget.Get();
  if (!state.dragging) {
    // With the default of 10, a move of exactly 10 pixels is still a press and 10.5 starts the
    // drag. Once dragging, coming back near the start does not end it.
    if (glm::distance(screen, state.start) <= dragThreshold) return;
    state.dragging = true;
    // From here on the press cannot click, even if the drag handler is gone by the release.
    state.button.Reset();
    runtime_.Guard(target, "OnBeginDrag", [&] { handler->OnBeginDrag(state.start); });
  }
  // The move that crosses the threshold also lands here, so the handler gets the start point and
  // then the current one in the same call.
  runtime_.Guard(target, "OnDrag", [&] { handler->OnDrag(screen); });
}

void EventSystem::Release(int pointerId, glm::vec2 screen, bool click) {
  auto it = pressed_.find(pointerId);
  if (it == pressed_.end()) return;
  // Copied and erased before any callback runs, so the press is already over for whatever the
  // callbacks do.
  PressState state = it->second;
  pressed_.erase(it);
  if (DragHandler* handler = Handler(state)) {
    Component* target = state.dragTarget.Get();
    if (state.dragging) runtime_.Guard(target, "OnEndDrag", [&] { handler->OnEndDrag(screen); });
    runtime_.Guard(target, "OnPointerUp", [&] { handler->OnPointerUp(screen); });
  }
  Button* pressed = state.button.Get();
  if (!click || !pressed || state.dragging) return;
  // The hit test runs after the drag callbacks and skips inactive buttons, so the click depends on
  // the state they leave behind.
  if (ButtonAt(screen) != pressed || !pressed->IsInteractable()) return;
  runtime_.Guard(pressed, "onClick", [&] { pressed->onClick.Invoke(); });
}

void EventSystem::Step(Runtime&) {
  RefreshCanvases();
  if (input_.TouchSupported()) {
    for (const Touch& t : input_.Touches()) {
      if (t.phase == TouchPhase::Began)
        Press(t.fingerId, t.position);
      else if (t.phase == TouchPhase::Moved)
        Move(t.fingerId, t.position);
      else if (t.phase == TouchPhase::Ended) {
        // Applies the final position first: a finger that jumps 30 pixels in its last frame ends
        // as a drag, not as a click.
        Move(t.fingerId, t.position);
        Release(t.fingerId, t.position, true);
      } else if (t.phase == TouchPhase::Canceled)
        Release(t.fingerId, t.position, false);
    }
    return;
  }
  constexpr int kMouse = -1;
  glm::vec2 p = input_.MousePosition();
  bool down = input_.GetMouseButtonDown(0), up = input_.GetMouseButtonUp(0), held = input_.GetMouseButton(0);
  // Button state at the end of the frame gives the order: still held means the release came first.
  // Down and up without held is a quick click, which the steps below handle as press, move,
  // release.
  if (down && up && held) {
    // Released, then pressed again within the frame.
    Release(kMouse, p, true);
    Press(kMouse, p);
    return;
  }
  if (down) Press(kMouse, p);
  if (held && !down) Move(kMouse, p);
  if (up) {
    Move(kMouse, p);
    Release(kMouse, p, true);
  }
}

}  // namespace engine
