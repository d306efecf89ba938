/*
 * Copies the presence of a dialog into the state graph on each entry to idle; a dialog assigned
 * later counts from the next entry.
 */
#include "game/map/MapButtonIdle.h"

#include "engine/anim/StateMachine.h"
#include "engine/core/SceneObject.h"
#include "game/map/MapButton.h"
#include "game/map/QuestDialog.h"

void MapButtonIdle::OnStateEnter(engine::StateMachine& machine, const engine::StateInfo&) {
  if (MapButton* button = machine.Object().GetComponent<MapButton>())
    machine.SetBool(MapButton::kExistDialog, static_cast<bool>(button->questDialog));
}
