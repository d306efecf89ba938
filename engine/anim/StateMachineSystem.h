#pragma once
// Steps the live state machines in the frame's state-machine phase (a service of the runtime).
#include <cstddef>
#include <vector>

#include "engine/core/Runtime.h"

namespace engine {

class StateMachine;

class StateMachineSystem : public FrameSystem {
 public:
  explicit StateMachineSystem(Runtime& runtime);
  ~StateMachineSystem() override;
  StateMachineSystem(const StateMachineSystem&) = delete;
  StateMachineSystem& operator=(const StateMachineSystem&) = delete;

  /// Machines enabled during the phase step from the next frame on.
  void Step(Runtime& runtime) override;
  /// Machines that are enabled (for counters and benchmarks).
  std::size_t MachineCount() const;

 private:
  friend class StateMachine;
  void Add(StateMachine& machine);
  void Remove(StateMachine& machine);
  void Compact();

  Runtime& runtime_;
  std::vector<StateMachine*> machines_;
  bool holes_ = false;
};

}  // namespace engine
