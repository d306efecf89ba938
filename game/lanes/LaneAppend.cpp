/*
 * Runs one rarity display at a time. Start sets the speeds of the state machine's waits from the
 * stage clock, and StartPlayable sets it going. AddMenuWithRate then creates the unit and places
 * the lane over the queue's next free slot, Update blends the scale while the display runs, and
 * AddMenuEnd passes the unit to the next lane. The slot is worked out when the unit appears, from
 * the queue's length at that moment.
 */
#include "game/lanes/LaneAppend.h"

#include "engine/anim/StateMachine.h"
#include "engine/core/Runtime.h"
#include "game/core/ExtensionGamoeObject.h"
#include "game/core/GlobalParam.h"
#include "game/data/StageDataCell.h"
#include "game/lanes/LaneNext.h"
#include "game/units/CreateSushi.h"
#include "game/units/UnitSushi.h"

void LaneAppend::Start() {
  LaneBase::Start();
  const float length = dispAnim ? dispAnim->length : 0.0f;
  auto* machine = GetComponent<engine::StateMachine>();
  if (!machine || !stageCell) return;
  const StageDataCell& row = *stageCell;
  // A speed is one over the wait in seconds, and the wait is the gap between two clock marks less
  // the display's length. With marks 60 and 50 and a 2 second display, the wait is 8 seconds and
  // the speed 0.125.
  machine->SetFloat(kRareTime, 1.0f / (static_cast<float>(row.game_time - row.event_time1) - length));
  machine->SetFloat(kSuperRareTime, 1.0f / (static_cast<float>(row.event_time1 - row.event_time2) - length));
  machine->SetFloat(kFeverTime, 1.0f / (static_cast<float>(row.event_time2 - row.event_time3) - length));
}

void LaneAppend::Update() { GetTransform().SetLocalScale(glm::mix(glm::vec3(1), targetScale, scaleMulti)); }

void LaneAppend::StartPlayable() {
  if (auto* machine = GetComponent<engine::StateMachine>()) machine->SetTrigger(kStart);
}

void LaneAppend::AddMenuWithRate(SushiData::AppearRate appearRate) {
  if (!stageCell) return;
  // Any other rate adds nothing.
  if (appearRate == SushiData::AppearRate::SR1)
    AddMenu(stageCell->superrare1);
  else if (appearRate == SushiData::AppearRate::R1)
    AddMenu(stageCell->rare1);
}

void LaneAppend::AddMenu(SushiData::SushiType sushiType) {
  CreateSushi* factory = GlobalParam::createSushi(Rt());
  engine::SceneObject* obj = factory ? factory->GetRandomSushiObject(sushiType, {0, 0}) : nullptr;
  if (!obj) return;
  // Keeps its own scale: the holder's scale is the display's, whatever the previous display left.
  engine::SceneObject* holder = moveTransform.Get();
  obj->SetParent(holder ? holder : &Object(), false);
  obj->transform.SetLocalPosition(glm::vec3(0));
  auto* unit = obj->GetComponent<UnitSushi>();
  if (!unit) return;
  unit->controlSequence = controlSequence;
  unit->orgSortingOrder = ExtensionGamoeObject::ChangeAllSortingOrder(*obj, changeSortingOrder);
  LaneNext* next = laneNext.Get();
  if (!next) return;
  // The shown unit is not yet a child of the next lane, so the child count is the index of the
  // slot it will take.
  const int n = next->Object().ChildCount();
  unit->nextLength = next->GetNextLength(n);
  // The lane's own object moves to the slot; the unit stays at the holder's origin and is carried
  // along.
  GetTransform().SetPosition(next->GetDispPoint(unit->nextLength));
  targetScale = next->GetNextScale(n);
}

void LaneAppend::AddMenuEnd() {
  engine::SceneObject* holder = moveTransform.Get();
  LaneNext* next = laneNext.Get();
  if (!holder || !next) return;
  for (engine::SceneObject* child : holder->Children())
    if (child->GetComponent<UnitSushi>()) {
      // Parented before ResetNext, so the queue already contains the unit when it is laid out
      // anew.
      child->SetParent(&next->Object(), true);
      next->ResetNext(true);
    }
}
