#pragma once
// The map button's idle state: tells the state graph whether a tap opens a quest dialog.
#include "engine/anim/StateBehaviour.h"

class MapButtonIdle : public engine::StateBehaviour {
 public:
  void OnStateEnter(engine::StateMachine& machine, const engine::StateInfo& state) override;
};
