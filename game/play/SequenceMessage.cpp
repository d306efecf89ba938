/*
 * Creates a message from the controller's template on entry and tells it to finish on exit. The
 * handle in animationMessage links the two steps, and subclasses that override either handler must
 * call it here.
 */
#include "game/play/SequenceMessage.h"

#include "engine/anim/StateMachine.h"
#include "engine/core/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "game/play/ControlSequence.h"

void SequenceMessage::OnStateEnter(engine::StateMachine& machine, const engine::StateInfo& state) {
  SequenceBase::OnStateEnter(machine, state);
  ControlSequence* sequence = Sequence(machine);
  if (!sequence || !sequence->messageTemplate || !sequence->canvasMessageFolder) return;
  engine::SceneObject& message =
      machine.Rt().Instantiate(*sequence->messageTemplate, &sequence->canvasMessageFolder->Object());
  // The template may lack an AnimationMessage; the handle is then empty, and exit leaves the
  // created object alone.
  animationMessage = message.GetComponent<AnimationMessage>();
  if (animationMessage) animationMessage->SetImage(messageType);
}

void SequenceMessage::OnStateExit(engine::StateMachine&, const engine::StateInfo&) {
  if (animationMessage) animationMessage->DoneShow();
}
