#pragma once
// Time over: clears the lanes and ends the fever light under the time-over message.
#include "game/play/SequenceMessage.h"

class SequenceOver : public SequenceMessage {
 public:
  void OnStateEnter(engine::StateMachine& machine, const engine::StateInfo& state) override;
};
