/*
 * Sets the pause button on entry and, for states with touchToExit, turns an ended touch into the
 * trigger kExit. The machine passed in gives access to the ControlSequence on the same object,
 * looked up afresh on each call. Subclasses call these handlers first and then add their own work.
 */
#include "game/play/SequenceBase.h"

#include "engine/anim/StateMachine.h"
#include "engine/ui/Button.h"
#include "game/play/ControlSequence.h"
#include "game/play/TextBase.h"
#include "game/units/MyInput.h"

ControlSequence* SequenceBase::Sequence(engine::StateMachine& machine) {
  return machine.GetComponent<ControlSequence>();
}

void SequenceBase::SetText(TextBase* label, const std::string& text) {
  if (label) label->text(text);
}

void SequenceBase::OnStateEnter(engine::StateMachine& machine, const engine::StateInfo& state) {
  AttachStateSound::OnStateEnter(machine, state);
  ControlSequence* sequence = Sequence(machine);
  if (sequence && sequence->pauseButton) sequence->pauseButton->SetEnabled(enablePause);
  // A touch that ended before this state must not leave it at once.
  if (touchToExit) machine.ResetTrigger(ControlSequence::kExit);
}

void SequenceBase::OnStateUpdate(engine::StateMachine& machine, const engine::StateInfo& state) {
  // The threshold turns 0.1 seconds into a share of the state: with a length of 2 it is 0.05.
  // Touches that end before that are ignored. A zero length makes the threshold infinite, so such
  // a state is not left by touch.
  if (!touchToExit || !(state.normalizedTime > 0.1f / state.length)) return;
  ControlSequence* sequence = Sequence(machine);
  if (!sequence || !sequence->input) return;
  // One ended finger is enough, whatever the others are doing; the return keeps the trigger from
  // being set again for a second one.
  for (const auto& [finger, touch] : sequence->input->touchDic)
    if (touch.phase == engine::TouchPhase::Ended) {
      machine.SetTrigger(ControlSequence::kExit);
      return;
    }
}
