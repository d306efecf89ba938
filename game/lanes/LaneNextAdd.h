#pragma once
// Connects a state of a lane's state machine to the lane: entering the state adds a sushi of `addType`,
// leaving it ends the addition.
#include "engine/anim/StateBehaviour.h"
#include "game/data/SushiData.h"

class LaneNextAdd : public engine::StateBehaviour {
 public:
  /// R1 for the rare event, SR1 for the super-rare event, None for the fever (next lane only).
  SushiData::AppearRate addType = SushiData::AppearRate::None;

  void OnStateEnter(engine::StateMachine& machine, const engine::StateInfo& state) override;
  void OnStateExit(engine::StateMachine& machine, const engine::StateInfo& state) override;
};
