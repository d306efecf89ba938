#pragma once
// The unlock: loads the unlock presentation over the play and shows the unlock panel.
#include "game/play/SequenceBase.h"

class SequenceGet : public SequenceBase {
 public:
  void OnStateEnter(engine::StateMachine& machine, const engine::StateInfo& state) override;
  void OnStateExit(engine::StateMachine& machine, const engine::StateInfo& state) override;
};
