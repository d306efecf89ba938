#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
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

void EventSystem::CanvasRefresh::Step(Runtime&) {
  for (Canvas* canvas : events.CanvasesFrontFirst()) canvas->Refresh();
}

void EventSystem::AddCanvas(Canvas& canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
}

void EventSystem::RemoveCanvas(Canvas& canvas) { std::erase(canvases_, &canvas); }

std::vector<Canvas*> EventSystem::CanvasesFrontFirst() const {
  std::vector<Canvas*> out;
  for (auto it = canvases_.rbegin(); it != canvases_.rend(); ++it)
    if ((*it)->IsActiveAndEnabled() && (*it)->IsRootCanvas()) out.push_back(*it);
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
    int la = SortingLayers::Index(a->sortingLayerName), lb = SortingLayers::Index(b->sortingLayerName);
    if (la != lb) return la > lb;
    return a->sortingOrder > b->sortingOrder;
  });
  return out;
}

namespace {
void Collect(SceneObject& object, Canvas& canvas, glm::vec2 screen, int& depth,
             std::vector<UiRaycastResult>& out) {
  if (!object.ActiveInHierarchy()) return;
  for (Graphic* g : object.GetComponents<Graphic>()) {
    int at = depth++;
    if (!g->AcceptsHits()) continue;
    RectTransform* rt = g->GetRectTransform();
    if (rt && rt->ContainsScreenPoint(screen)) out.push_back({g, &canvas, at, screen});
  }
  for (SceneObject* child : object.Children()) Collect(*child, canvas, screen, depth, out);
}
}  // namespace

void EventSystem::RaycastAll(const PointerEventData& pointer, std::vector<UiRaycastResult>& out) {
  out.clear();
  for (Canvas* canvas : CanvasesFrontFirst()) {
    canvas->Refresh();
    std::size_t first = out.size();
    int depth = 0;
    Collect(canvas->Object(), *canvas, pointer.position, depth, out);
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
  for (SceneObject* o = hit.Object(); o; o = o->Parent())
    for (Button* b : o->GetComponents<Button>())
      if (b->IsActiveAndEnabled() && !b->IsPendingDestroy()) return b;
  return nullptr;
}

Button* EventSystem::ButtonAt(glm::vec2 screen) {
  PointerEventData pointer(this);
  pointer.position = screen;
  RaycastAll(pointer, scratch_);
  return scratch_.empty() ? nullptr : ButtonOf(scratch_.front());
}

void EventSystem::Press(int pointerId, glm::vec2 screen) { pressed_[pointerId] = ButtonAt(screen); }

void EventSystem::Release(int pointerId, glm::vec2 screen, bool click) {
  auto it = pressed_.find(pointerId);
  if (it == pressed_.end()) return;
  Button* pressed = it->second.Get();
  pressed_.erase(it);
  if (!click || !pressed) return;
  if (ButtonAt(screen) != pressed || !pressed->IsInteractable()) return;
  runtime_.Guard(pressed, "onClick", [&] { pressed->onClick.Invoke(); });
}

void EventSystem::Step(Runtime&) {
  for (Canvas* canvas : CanvasesFrontFirst()) canvas->Refresh();
  if (input_.TouchSupported()) {
    for (const Touch& t : input_.Touches()) {
      if (t.phase == TouchPhase::Began)
        Press(t.fingerId, t.position);
      else if (t.phase == TouchPhase::Ended)
        Release(t.fingerId, t.position, true);
      else if (t.phase == TouchPhase::Canceled)
        Release(t.fingerId, t.position, false);
    }
    return;
  }
  constexpr int kMouse = -1;
  glm::vec2 p = input_.MousePosition();
  bool down = input_.GetMouseButtonDown(0), up = input_.GetMouseButtonUp(0), held = input_.GetMouseButton(0);
  if (down && up && held) {
    // Released, then pressed again within the frame.
    Release(kMouse, p, true);
    Press(kMouse, p);
    return;
  }
  if (down) Press(kMouse, p);
  if (up) Release(kMouse, p, true);
}

}  // namespace engine
