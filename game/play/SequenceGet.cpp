/*
 * Brings up the scene "Get" beside the play on entry, triggers the matching canvas animation, and
 * switches the scene's objects off on exit.
 */
#include "game/play/SequenceGet.h"

#include "engine/anim/StateMachine.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "game/play/ControlSequence.h"

void SequenceGet::OnStateEnter(engine::StateMachine& machine, const engine::StateInfo& state) {
  SequenceBase::OnStateEnter(machine, state);
  // Additive, because the play scene with its ControlSequence and canvas must stay loaded
  // underneath.
  machine.Rt().scenes.LoadScene("Get", engine::LoadMode::Additive);
  ControlSequence* sequence = Sequence(machine);
  if (sequence && sequence->canvasFolder)
    if (auto* canvasMachine = sequence->canvasFolder->GetComponent<engine::StateMachine>())
      canvasMachine->SetTrigger(ControlSequence::kCanvasGet);
}

void SequenceGet::OnStateExit(engine::StateMachine& machine, const engine::StateInfo&) {
  // The root objects are only deactivated; the scene is not unloaded here. The lookup gives
  // nothing if the scene is not there, and then there is nothing to hide.
  if (engine::Scene* scene = machine.Rt().scenes.GetSceneByName("Get"))
    for (engine::SceneObject* root : scene->RootObjects()) root->SetActive(false);
}
