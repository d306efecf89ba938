/*
 * Gives every lane its link to the play controller and the clearing of its units at game over.
 */
#include "game/lanes/LaneBase.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/play/ControlSequence.h"
#include "game/units/UnitSushi.h"

void LaneBase::Start() {
  // The controller sits two levels up, lane to container to owner; if either parent is missing the
  // link stays empty.
  engine::SceneObject* container = Object().Parent();
  engine::SceneObject* owner = container ? container->Parent() : nullptr;
  controlSequence = owner ? owner->GetComponent<ControlSequence>() : nullptr;
}

void LaneBase::GameOver() {
  for (engine::SceneObject* child : Object().Children()) {
    // Told to go before its object is destroyed; children that are not units are just destroyed.
    if (auto* unit = child->GetComponent<UnitSushi>()) unit->DisappearAllObject();
    Rt().Destroy(child);
  }
}
