#pragma once
// Leaves the play for the map.
#include "game/play/SequenceBase.h"

class SequenceExit : public SequenceBase {
 public:
  void OnStateEnter(engine::StateMachine& machine, const engine::StateInfo& state) override;
};
