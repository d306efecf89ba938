/*
 * Turns a touch or the left mouse button into a value and positions two rectangles from it. Update
 * claims a pointer when a press hits the slider, then hands its position to Follow until release.
 * Follow passes through SetValue, which places the rectangles before it notifies.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace engine {

void Slider::SetValue(float value) {
  value = std::clamp(value, 0.0f, 1.0f);
  const bool changed = value != value_;
  value_ = value;
  Place();
  if (!changed) return;
  // The copy lets a listener change the list during the calls.
  auto listeners = onValueChanged;
  for (auto& listener : listeners)
    if (listener) listener(value_);
}

void Slider::Place() {
  if (RectTransform* fill = fillRect.Get()) {
    fill->SetAnchors({0, 0}, {value_, 1});
    fill->SetSizeDelta({0, 0});
    fill->SetAnchoredPosition({0, 0});
  }
  if (RectTransform* handle = handleRect.Get()) {
    handle->SetAnchors({value_, 0.5f}, {value_, 0.5f});
    handle->SetAnchoredPosition({0, 0});
  }
}

void Slider::Start() { Place(); }

bool Slider::Hit(glm::vec2 screen) const {
  std::vector<UiRaycastResult> hits = Rt().Service<EventSystem>().RaycastAll(screen);
  if (hits.empty()) return false;
  // Only the front hit counts, so anything drawn over the slider blocks it; a hit on a child
  // reaches the slider through its parents.
  for (SceneObject* o = hits.front().Object(); o; o = o->Parent())
    if (o == &Object()) return true;
  return false;
}

void Slider::Follow(glm::vec2 screen) {
  Rect r = RectTransform::Of(Object()).ScreenRect();
  if (r.width <= 0) return;
  // With the left edge at 100 and a width of 200, a pointer at 150 gives 0.25; SetValue clamps
  // positions outside.
  SetValue((screen.x - r.x) / r.width);
}

void Slider::Update() {
  const Input& input = Rt().Service<Input>();
  if (pointer_ == kNone) {
    if (!interactable) return;
    for (const Touch& t : input.Touches())
      if (t.phase == TouchPhase::Began && Hit(t.position)) {
        pointer_ = t.fingerId;
        Follow(t.position);
        return;
      }
    if (input.TouchCount() == 0 && input.GetMouseButtonDown(0) && Hit(input.MousePosition())) {
      pointer_ = kMouse;
      Follow(input.MousePosition());
    }
    return;
  }
  if (pointer_ == kMouse) {
    Follow(input.MousePosition());
    if (!input.GetMouseButton(0)) pointer_ = kNone;
    return;
  }
  for (const Touch& t : input.Touches())
    if (t.fingerId == pointer_) {
      // Followed before the phase is checked, so the release position still counts.
      Follow(t.position);
      if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) pointer_ = kNone;
      return;
    }
  pointer_ = kNone;  // the finger is gone
}

}  // namespace engine
