#include "game/play/SequenceExit.h"

#include "engine/anim/StateMachine.h"
#include "engine/core/Runtime.h"
#include "game/play/ControlSequence.h"

void SequenceExit::OnStateEnter(engine::StateMachine& machine, const engine::StateInfo& state) {
  SequenceBase::OnStateEnter(machine, state);
  // A held load of the map would stay queued for good and hold back every later background load.
  ControlSequence* sequence = Sequence(machine);
  if (sequence && sequence->heldMapLoad && !sequence->heldMapLoad->IsDone()) {
    sequence->heldMapLoad->allowSceneActivation = true;
    return;
  }
  machine.Rt().scenes.LoadScene("Map", engine::LoadMode::Single);
}
