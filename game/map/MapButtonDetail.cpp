/*
 * Passes the end of a button's detail state on to its dialog by setting a flag on the dialog's own
 * state machine.
 */
#include "game/map/MapButtonDetail.h"

#include "engine/anim/StateMachine.h"
#include "engine/core/SceneObject.h"
#include "game/map/MapButton.h"
#include "game/map/QuestDialog.h"

void MapButtonDetail::OnStateExit(engine::StateMachine& machine, const engine::StateInfo&) {
  MapButton* button = machine.Object().GetComponent<MapButton>();
  // Only the button that MainMap::Start gave a dialog gets past this.
  QuestDialog* dialog = button ? button->questDialog.Get() : nullptr;
  if (!dialog) return;
  if (auto* dialogMachine = dialog->GetComponent<engine::StateMachine>())
    dialogMachine->SetBool(QuestDialog::kDialog, true);
}
