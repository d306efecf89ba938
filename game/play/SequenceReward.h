#pragma once
// The reward offer, open until the video closes or the player declines.
#include "game/play/SequenceBase.h"

class SequenceReward : public SequenceBase {
 public:
  void OnStateEnter(engine::StateMachine& machine, const engine::StateInfo& state) override;
  void OnStateExit(engine::StateMachine& machine, const engine::StateInfo& state) override;
};
