#pragma once
// The next lane's reactions that must not cut into its timed states: it rides on every state of the
// lane's graph and answers the triggers without leaving the state, so the rarity events keep their
// times. "BaseStart" swells the hand's tray as the timed game starts; "Stop" (a wrong drop) shakes it.
#include "engine/anim/StateBehaviour.h"

class LaneNextReaction : public engine::StateBehaviour {
 public:
  void OnStateUpdate(engine::StateMachine& machine, const engine::StateInfo& state) override;
};
