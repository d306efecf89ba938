/*
 * Keeps a queue of units as its own children, with child 0 as the one the player drags. Each
 * Update handles touches first, then deals at most one unit, then eases every unit towards its
 * slot, so a front unit given away by a drop is noticed in the same frame. The touch handlers only
 * set the drag flags and target, which the easing loop turns into movement. Kinds come from
 * sushiArray, which Start fills and AddMenuWithRate extends.
 */
#include "game/lanes/LaneNext.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/anim/StateMachine.h"
#include "engine/core/Runtime.h"
#include "engine/input/Touch.h"
#include "engine/ui/Button.h"
#include "engine/world/BoxCollider2D.h"
#include "engine/world/Physics2D.h"
#include "game/core/ExtensionGamoeObject.h"
#include "game/core/GlobalParam.h"
#include "game/data/StageDataCell.h"
#include "game/play/ControlSequence.h"
#include "game/units/CharaBase.h"
#include "game/units/CreateSushi.h"
#include "game/units/MyInput.h"
#include "game/units/UnitSushi.h"

MyInput* LaneNext::input() const { return _input.Get(); }
void LaneNext::input(MyInput* value) { _input = value; }

// Slots are 0, 1.5, 2.5 and so on: the extra half step leaves room for the front unit, which is
// drawn at full size.
float LaneNext::GetNextLength(int index) const {
  return index == 0 ? 0.0f : static_cast<float>(index) + 0.5f;
}

glm::vec3 LaneNext::GetDispPoint(float len) const {
  // Length 0 is the lowest point of the ellipse, (0, 3.0) with the default fields. Length 3 of 6
  // gives an angle of 0.7 pi and a point near (2.10, 3.95).
  const float angle = len / static_cast<float>(nextMax) * glm::pi<float>() * 1.4f;
  return {basePos.x + std::sin(angle) * lenx, basePos.y - std::cos(angle) * leny, basePos.z};
}

glm::vec3 LaneNext::GetNextScale(int index) const {
  // The sizes run 1, 0.5, 0.45 down to 0.3 at index 5; the formula reaches zero at index 11, which
  // bounds how long a queue can be shown.
  return glm::vec3(index == 0 ? 1.0f : 0.5f - 0.05f * static_cast<float>(index - 1));
}

void LaneNext::AddSushiArray(const std::vector<SushiType>& useArray, int n) {
  for (SushiType kind : useArray)
    for (int i = 0; i < n; ++i) sushiArray.push_back(kind);
}

void LaneNext::ResetNext(bool withLast) {
  // With the default range of -3 to 3, five of the seven draws are 1 or less. Each of those still
  // deals one unit, because Update tests the count after dealing, so single units are common and
  // runs of two or three rarer.
  const int a = Rt().random.Range(contMin, contMax + 1);
  const bool continues = withLast && a > 1;
  contCount = continues ? a - 1 : a;
  const int queued = Object().ChildCount();
  // The kind is read from the queue's actual last unit, so a continued run matches what is on show
  // and a new run is compared with it.
  if (queued > 0)
    if (auto* last = Object().GetChild(queued - 1)->GetComponent<UnitSushi>(); last && last->sushiCell)
      contType = last->sushiCell->type;
  if (continues || sushiArray.empty()) return;
  const int size = static_cast<int>(sushiArray.size());
  // The draw leaves out the last entry, which serves as the substitute when the draw repeats the
  // queue's last kind. With A, B, C and A queued last, drawing A gives C and drawing B stays B, so
  // no second draw is needed.
  int b = Rt().random.Range(0, size - 1);
  if (queued > 0 && sushiArray[b] == contType) b = size - 1;
  contType = sushiArray[b];
}

bool LaneNext::IsPauseEnabled() const {
  ControlSequence* play = controlSequence.Get();
  engine::Button* pause = play ? play->pauseButton.Get() : nullptr;
  return pause && pause->Enabled();
}

void LaneNext::SetTapPoint(glm::vec3 p, bool f) {
  // The pause button being enabled is the sign that the play accepts input; otherwise the drag
  // state stays as it was.
  if (!IsPauseEnabled()) return;
  targetPos = p;
  nowTapFlag = f;
  tapOnceFlag = true;
}

glm::vec2 LaneNext::GetTappedPosition(glm::vec3 position) const {
  engine::Camera* camera = engine::Camera::Main(Rt());
  return camera ? glm::vec2(camera->ScreenToWorldPoint(position)) : glm::vec2(position);
}

void LaneNext::Start() {
  LaneBase::Start();
  // The normal kinds must be in the array before ResetNext, which picks no kind from an empty one.
  if (stageCell) AddSushiArray({stageCell->normal1, stageCell->normal2}, 1);
  ResetNext(false);
  auto* machine = GetComponent<engine::StateMachine>();
  if (!machine || !stageCell) return;
  const StageDataCell& row = *stageCell;
  // Each value is the inverse of the span between two falling countdown times: game_time 60 and
  // event_time1 40 give 1 / 20 = 0.05. The times have to differ, since equal neighbours would make
  // the value infinite.
  machine->SetFloat(kRareTime, 1.0f / static_cast<float>(row.game_time - row.event_time1));
  machine->SetFloat(kSuperRareTime, 1.0f / static_cast<float>(row.event_time1 - row.event_time2));
  machine->SetFloat(kFeverTime, 1.0f / static_cast<float>(row.event_time2 - row.event_time3));
}

void LaneNext::Update() {
  if (input()) Update2();

  if (Object().ChildCount() < nextMax)
    if (CreateSushi* factory = GlobalParam::createSushi(Rt()))
      if (engine::SceneObject* obj = factory->GetRandomSushiObject(contType, glm::vec2(basePos))) {
        obj->SetParent(&Object(), true);
        if (auto* unit = obj->GetComponent<UnitSushi>()) {
          unit->controlSequence = controlSequence;
          unit->DragAction(glm::vec2(basePos));
          // A new unit starts one step beyond the last slot, at 6.5 against 5.5 for a queue of
          // six, and slides in from there.
          unit->nextLength = static_cast<float>(nextMax) + 0.5f;
          unit->orgSortingOrder = ExtensionGamoeObject::ChangeAllSortingOrder(*obj, changeSortingOrder);
        }
        tapOnceFlag = false;
        dispPos = GetDispPoint(0);
        if (--contCount <= 0) ResetNext(false);
      }

  // A new front unit starts in its slot, not where the drag of the one before it ended: a unit handed over
  // behind a full queue takes a join's place without a new one being dealt.
  engine::SceneObject* front = Object().ChildCount() > 0 ? Object().GetChild(0) : nullptr;
  if (front != frontUnit_.Get()) {
    frontUnit_ = front;
    tapOnceFlag = false;
    dispPos = GetDispPoint(0);
  }

  const float timeScale = Rt().time.timeScale;
  std::vector<engine::SceneObject*>& queue = queue_;
  Object().GetChildren(queue);
  for (int i = 0; i < static_cast<int>(queue.size()); ++i) {
    auto* unit = queue[i]->GetComponent<UnitSushi>();
    if (!unit) continue;
    queue[i]->transform.SetLocalScale(GetNextScale(i));
    // Each frame closes a tenth of the gap at normal time scale: a unit moving from 1.5 to 0
    // passes 1.35 and then 1.215. A time scale of 0 freezes the queue.
    unit->nextLength += timeScale * (GetNextLength(i) - unit->nextLength) * 0.1f;
    glm::vec3 pos = GetDispPoint(unit->nextLength);
    if (i == 0 && tapOnceFlag) {
      // After the finger lifts, the goal becomes the slot itself, so the same easing brings the
      // unit back.
      const glm::vec3 goal = nowTapFlag ? targetPos : pos;
      dispPos += (goal - dispPos) * 0.2f * timeScale;
      pos = dispPos;
    }
    unit->DragAction(glm::vec2(pos));
  }
}

void LaneNext::Update2() {
  for (const auto& [fingerId, touch] : input()->touchDic) {
    const glm::vec2 point(touch.position);
    switch (touch.phase) {
      case engine::TouchPhase::Began:
        UpdateTouchBegan(fingerId, point);
        break;
      case engine::TouchPhase::Moved:
      case engine::TouchPhase::Stationary:
        UpdateTouchMoved(fingerId, point);
        break;
      case engine::TouchPhase::Ended:
      case engine::TouchPhase::Canceled:
        UpdateTouchEnded(fingerId, point);
        break;
    }
  }
}

void LaneNext::UpdateTouchBegan(const std::string& /*fingerId*/, glm::vec2 tapPoint) {
  SetTapPoint(glm::vec3(tapPoint, 0), true);
}

void LaneNext::UpdateTouchMoved(const std::string& /*fingerId*/, glm::vec2 tapPoint) {
  SetTapPoint(glm::vec3(tapPoint, 0), true);
}

void LaneNext::UpdateTouchEnded(const std::string& /*fingerId*/, glm::vec2 tapPoint) {
  // The flag is saved before SetTapPoint clears it; a release with no accepted press before it
  // must not drop anything.
  const bool wasDown = nowTapFlag;
  SetTapPoint(glm::vec3(tapPoint, 0), false);
  if (!IsPauseEnabled() || !wasDown || Rt().time.timeScale == 0) return;

  engine::SceneObject* front = Object().ChildCount() > 0 ? Object().GetChild(0) : nullptr;
  if (!front) return;
  UnitSushi* dropped = front->GetComponent<UnitSushi>();
  UnitSushi* target = nullptr;
  engine::Physics2D& physics = Rt().Service<engine::Physics2D>();
  if (physics.OverlapPoint(tapPoint)) {
    const engine::RaycastHit2D hit = physics.Raycast(tapPoint, {0, -1});
    engine::SceneObject* hitObject = hit ? hit.Object() : nullptr;
    // A target is set only when dropped exists, which is why dropped is used below without another
    // check.
    if (hitObject && hitObject->layer == engine::Layers::NameToLayer("Lane") && dropped)
      target = hitObject->GetComponent<UnitSushi>();
  }

  for (CharaBase* chara : front->GetComponents<CharaBase>()) chara->TapEndAction(tapPoint);
  if (!target) return;

  // A match restores the sorting order saved when the unit was dealt and hands the unit to the
  // target. On a mismatch it stays at the front of the queue and glides back.
  if (dropped->sushiCell && target->sushiCell && dropped->sushiCell->type == target->sushiCell->type) {
    ExtensionGamoeObject::ChangeAllSortingOrder(*front, dropped->orgSortingOrder);
    target->AddJointObj(front);
  } else {
    target->AddErrorObj();
    if (auto* machine = GetComponent<engine::StateMachine>()) machine->SetTrigger(kStop);
  }
}

void LaneNext::StartPlayable() {
  if (auto* machine = GetComponent<engine::StateMachine>()) {
    machine->SetTrigger(kStart);
    machine->SetTrigger(kBaseStart);
  }
}

void LaneNext::AddMenuWithRate(SushiData::AppearRate appearRate) {
  using AppearRate = SushiData::AppearRate;
  switch (appearRate) {
    case AppearRate::R1:
      if (stageCell) AddSushiArray({stageCell->rare1}, 1);
      break;
    case AppearRate::SR1:
      if (stageCell) AddSushiArray({stageCell->superrare1}, 1);
      break;
    case AppearRate::None:
      // Every run is now five units long, and the reset replaces the current run at once.
      contMin = contMax = 5;
      ResetNext(false);
      if (ControlSequence* play = controlSequence.Get())
        if (engine::StateMachine* light = play->feverLightAnimator.Get()) light->Object().SetActive(true);
      break;
    case AppearRate::N1:
      break;
  }
}

void LaneNext::SetAnimStop(bool flag) {
  if (!flag) return;
  engine::Log::Info(std::string(nowTapFlag ? "True" : "False") + "," + (tapOnceFlag ? "True" : "False"));
  nowTapFlag = false;
  tapOnceFlag = true;
}
