#pragma once
// Code attached to a state of a state machine. The graph makes one instance per machine and per state
// it is attached to, so every object has its own behaviour fields.
#include "engine/anim/StateInfo.h"

namespace engine {

class StateMachine;

class StateBehaviour {
 public:
  virtual ~StateBehaviour() = default;
  /// `machine.Object()` is the animated scene object.
  virtual void OnStateEnter(StateMachine& /*machine*/, const StateInfo& /*state*/) {}
  virtual void OnStateUpdate(StateMachine& /*machine*/, const StateInfo& /*state*/) {}
  virtual void OnStateExit(StateMachine& /*machine*/, const StateInfo& /*state*/) {}
};

}  // namespace engine
