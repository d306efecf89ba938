#pragma once
// The timed game: the lanes run, the stage's music plays and the time text counts the whole seconds left.
#include "game/play/SequenceBase.h"

class SequenceGame : public SequenceBase {
 public:
  void OnStateEnter(engine::StateMachine& machine, const engine::StateInfo& state) override;
  void OnStateUpdate(engine::StateMachine& machine, const engine::StateInfo& state) override;
};
