#pragma once
// The play's touch tracker: once per frame it turns the device's touches (or the left mouse button where
// there is no touch screen) into a table of touch records keyed by finger. Readers walk `touchDic` of the
// current frame and never keep it.
#include <glm/glm.hpp>
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Touch.h"
#include "engine/ui/EventSystem.h"

class MyInput : public engine::Component {
 public:
  /// One finger in one frame: its world point, its phase (Began, Moved or Ended only) and the object of
  /// the collider under it.
  struct MyInputData {
    glm::vec3 position{0};
    engine::TouchPhase phase = engine::TouchPhase::Began;
    engine::Ref<engine::SceneObject> hold;
  };

  /// Also reports a second finger "1" mirrored through the screen centre (mouse path only).
  bool debugMouseDuplicate = false;
  /// This frame's records by finger ("0", "1", ...); a new table every frame.
  std::map<std::string, MyInputData> touchDic;
  /// The table of the frame before.
  std::map<std::string, MyInputData> preTouchDic;
  engine::PointerEventData pointer;

  void OnCreated() override;
  void Update() override;

 private:
  void UpdateTouch(const std::string& fingerId, glm::vec2 tapPoint, engine::TouchPhase touchPhase);
  engine::SceneObject* GetColliderObject(glm::vec3 position);
};
