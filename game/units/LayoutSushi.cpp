/*
 * Start makes each cell read its reference arrangements and then switches the whole object off;
 * lookups afterwards go by child position.
 */
#include "game/units/LayoutSushi.h"

#include "engine/core/SceneObject.h"
#include "game/core/GlobalParam.h"
#include "game/units/LayoutSushiCell.h"

LayoutSushi* GlobalParam::layoutSushi(engine::Runtime& runtime) {
  return Lookup<LayoutSushi>(runtime, ObjectType::LayoutSushi);
}

void LayoutSushi::Start() {
  for (engine::SceneObject* child : Object().Children())
    if (auto* cell = child->GetComponent<LayoutSushiCell>()) cell->ReadLayout();
  Object().SetActive(false);
}

LayoutSushiCell* LayoutSushi::GetLayoutObject(SushiDataTypes::LayoutType layoutType) const {
  // The children must stand in this order: 0 for Normal and Gunkan, 1 for Kappa, 2 for Goya. A
  // layout not tested here falls back to child 0.
  int index = 0;
  if (layoutType == SushiDataTypes::LayoutType::Goya)
    index = 2;
  else if (layoutType == SushiDataTypes::LayoutType::Kappa)
    index = 1;
  engine::SceneObject* child = Object().GetChild(index);
  return child ? child->GetComponent<LayoutSushiCell>() : nullptr;
}
