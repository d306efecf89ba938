/*
 * Splits a choice into two steps, so that the scenes are already loading while the decide state
 * plays and the loading screen follows when it ends.
 */
#include "game/map/MapButtonDecide.h"

#include "engine/anim/StateMachine.h"
#include "engine/core/SceneObject.h"
#include "game/core/GlobalParam.h"
#include "game/core/MultiSceneLoader.h"
#include "game/map/MainMap.h"
#include "game/map/MapButton.h"
#include "game/map/MapLoading.h"
#include "game/map/QuestDialog.h"

void MapButtonDecide::OnStateEnter(engine::StateMachine& machine, const engine::StateInfo&) {
  if (MapButton* button = machine.Object().GetComponent<MapButton>())
    button->StartLoading();
  else if (QuestDialog* dialog = machine.Object().GetComponent<QuestDialog>())
    dialog->StartDialogLoading();
}

void MapButtonDecide::OnStateExit(engine::StateMachine& machine, const engine::StateInfo&) {
  MapButton* button = machine.Object().GetComponent<MapButton>();
  // A quest dialog has no MapButton beside its state machine and stops here; StartDialogLoading
  // has already asked for the loading screen.
  if (!button || !button->mainMap || !button->mainMap->mapLoading) return;
  // The callback can run many frames later, so it keeps the runtime and looks the loader up at
  // that moment.
  button->mainMap->mapLoading->StartLoading(button, [&rt = machine.Rt()] {
    if (MultiSceneLoader* loader = GlobalParam::multiSceneLoader(rt)) loader->StartScene();
  });
}
