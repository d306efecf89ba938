/*
 * Rebuilds the touch table each frame from touches or, failing touch support, from the mouse,
 * feeding both through UpdateTouch. That method admits a new finger only when no UI lies under it,
 * and a continuing one only when the previous table has it. The two tables together thus carry the
 * whole memory of which fingers are followed.
 */
#include "game/units/MyInput.h"

#include <vector>

#include "engine/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/world/BoxCollider2D.h"
#include "engine/world/Physics2D.h"

void MyInput::OnCreated() { pointer = engine::PointerEventData(&Rt().Service<engine::EventSystem>()); }

void MyInput::Update() {
  // Must come before any UpdateTouch call, which consults the previous table. The explicit reset
  // is needed because a moved-from map has no guaranteed content.
  preTouchDic = std::move(touchDic);
  touchDic = {};

  engine::Input& input = Rt().Service<engine::Input>();
  if (input.TouchSupported()) {
    for (const engine::Touch& touch : input.Touches()) {
      engine::TouchPhase phase = engine::TouchPhase::Moved;
      switch (touch.phase) {
        case engine::TouchPhase::Began:
          phase = engine::TouchPhase::Began;
          break;
        case engine::TouchPhase::Moved:
        case engine::TouchPhase::Stationary:
          phase = engine::TouchPhase::Moved;
          break;
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Canceled:
          phase = engine::TouchPhase::Ended;
          break;
      }
      UpdateTouch(std::to_string(touch.fingerId), touch.position, phase);
    }
    // With touch support the mouse is not read, even in a frame without touches.
    return;
  }

  engine::TouchPhase phase;
  // Release is tested before press and hold, so it wins if several are reported in the same frame.
  if (input.GetMouseButtonUp(0))
    phase = engine::TouchPhase::Ended;
  else if (input.GetMouseButtonDown(0))
    phase = engine::TouchPhase::Began;
  else if (input.GetMouseButton(0))
    phase = engine::TouchPhase::Moved;
  else
    return;
  glm::vec2 mouse = input.MousePosition();
  UpdateTouch("0", mouse, phase);
  if (debugMouseDuplicate) {
    const engine::Screen& screen = Rt().screen;
    // Halving in whole numbers drops an odd pixel: at width 1001 the sum is 1000, so a mouse at x
    // 300 is mirrored to 700.
    glm::vec2 mirrored(float(2 * (screen.width / 2)) - mouse.x, float(2 * (screen.height / 2)) - mouse.y);
    UpdateTouch("1", mirrored, phase);
  }
}

void MyInput::UpdateTouch(const std::string& fingerId, glm::vec2 tapPoint, engine::TouchPhase touchPhase) {
  // Only a new touch is tested against the UI, so a drag begun in the play area is still followed
  // when it passes over UI.
  if (touchPhase == engine::TouchPhase::Began) {
    pointer.position = tapPoint;
    std::vector<engine::UiRaycastResult> hits;
    if (pointer.eventSystem) pointer.eventSystem->RaycastAll(pointer, hits);
    if (!hits.empty()) return;
  } else if (!preTouchDic.contains(fingerId)) {
    // Only fingers whose earlier frames were recorded are followed, so a touch that began over the UI
    // stays ignored until it lifts.
    return;
  }
  engine::Camera* camera = engine::Camera::Main(Rt());
  glm::vec3 world = camera ? camera->ScreenToWorldPoint({tapPoint, 0}) : glm::vec3(tapPoint, 0);
  // The collider is looked up afresh each frame, so hold can change or become empty during a drag.
  touchDic[fingerId] = MyInputData{world, touchPhase, GetColliderObject(world)};
}

engine::SceneObject* MyInput::GetColliderObject(glm::vec3 position) {
  engine::BoxCollider2D* collider = Rt().Service<engine::Physics2D>().OverlapPoint(glm::vec2(position));
  return collider ? &collider->Object() : nullptr;
}
