#pragma once
// The decide state of a map button or of a quest dialog: entering it starts loading the stage; leaving a
// button's decide state shows the loading screen.
#include "engine/anim/StateBehaviour.h"

class MapButtonDecide : public engine::StateBehaviour {
 public:
  void OnStateEnter(engine::StateMachine& machine, const engine::StateInfo& state) override;
  void OnStateExit(engine::StateMachine& machine, const engine::StateInfo& state) override;
};
