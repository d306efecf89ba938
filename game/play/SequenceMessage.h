#pragma once
// A play state that shows a big message for as long as it lasts.
#include "engine/core/Handle.h"
#include "game/play/AnimationMessage.h"
#include "game/play/SequenceBase.h"

class SequenceMessage : public SequenceBase {
 public:
  AnimationMessage::MessageType messageType = AnimationMessage::MessageType::Ready;
  /// The message made on entry.
  engine::Ref<AnimationMessage> animationMessage;

  void OnStateEnter(engine::StateMachine& machine, const engine::StateInfo& state) override;
  void OnStateExit(engine::StateMachine& machine, const engine::StateInfo& state) override;
};
