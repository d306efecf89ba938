/*
 * Steps the registered machines once per frame, in the order they were added. Each machine stores
 * its slot index, so Remove can blank the slot directly, and Compact closes the gaps before and
 * after the stepping loop, never during it.
 */
#include "engine/anim/StateMachineSystem.h"

#include <algorithm>

#include "engine/anim/StateMachine.h"

namespace engine {

StateMachineSystem::StateMachineSystem(Runtime& runtime) : runtime_(runtime) {
  runtime_.AddSystem(FramePhase::StateMachines, *this);
}

StateMachineSystem::~StateMachineSystem() {
  // Machines that outlive the system must not call Remove on it later.
  for (StateMachine* m : machines_)
    if (m) m->system_ = nullptr;
  runtime_.RemoveSystem(*this);
}

void StateMachineSystem::Step(Runtime& runtime) {
  const float scaled = runtime.time.deltaTime;
  const float unscaled = runtime.time.unscaledDeltaTime;
  Compact();
  // Index loop: hooks enable and disable machines; those added now wait for the next frame.
  for (std::size_t i = 0, n = machines_.size(); i < n; ++i) {
    StateMachine* m = machines_[i];
    if (m && m->IsActiveAndEnabled())
      m->Step(m->updateMode == StateMachine::UpdateMode::Unscaled ? unscaled : scaled);
  }
  Compact();
}

std::size_t StateMachineSystem::MachineCount() const {
  return static_cast<std::size_t>(
      std::count_if(machines_.begin(), machines_.end(), [](auto* m) { return m; }));
}

void StateMachineSystem::Add(StateMachine& machine) {
  if (machine.system_) return;
  machine.system_ = this;
  machine.systemIndex_ = static_cast<int>(machines_.size());
  machines_.push_back(&machine);
}

void StateMachineSystem::Remove(StateMachine& machine) {
  if (machine.system_ != this) return;
  // Blanked, not erased: erasing would shift later machines under a running Step loop and make it
  // skip one.
  machines_[machine.systemIndex_] = nullptr;
  machine.system_ = nullptr;
  machine.systemIndex_ = -1;
  holes_ = true;
}

void StateMachineSystem::Compact() {
  if (!holes_) return;
  std::erase(machines_, nullptr);
  // Erasing moved the machines behind each hole, so their stored indices are renewed for Remove.
  for (std::size_t i = 0; i < machines_.size(); ++i) machines_[i]->systemIndex_ = static_cast<int>(i);
  holes_ = false;
}

}  // namespace engine
