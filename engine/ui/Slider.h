#pragma once
// A horizontal slider from 0 to 1: a press on it (the front UI hit lies in its subtree) takes the pointer,
// which then sets the value from where it is across the slider's rectangle until it lifts. The fill
// stretches from the left edge to the value; the handle stands at the value.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Slider : public Component {
 public:
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  bool interactable = true;
  /// Called with the new value each time it changes, from the player or from SetValue.
  std::vector<std::function<void(float)>> onValueChanged;

  float Value() const { return value_; }
  /// Clamps to 0..1, places the fill and the handle, and notifies when the value changed.
  void SetValue(float value);
  bool Dragging() const { return pointer_ != kNone; }

  void Start() override;
  void Update() override;
  void OnDisabled() override { pointer_ = kNone; }

 private:
  static constexpr int kNone = -2, kMouse = -1;
  void Place();
  /// Whether the front UI hit at `screen` lies on this slider.
  bool Hit(glm::vec2 screen) const;
  void Follow(glm::vec2 screen);

  float value_ = 1;
  int pointer_ = kNone;  // the finger id, kMouse, or kNone
};

}  // namespace engine
