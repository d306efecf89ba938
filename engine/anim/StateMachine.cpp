/*
 * Runs a shared state graph for one object. Step enters a state or moves its normalised time on,
 * follows the transitions that are ready, then runs the update hooks; the parameter setters only
 * store values, which the condition checks and the speed read later. User code runs inside hooks,
 * clip curves and event receivers and may restart, disable or destroy the machine, so the stepping
 * helpers return false when that happens and their callers return at once without touching
 * members.
 */
#include "engine/anim/StateMachine.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Log.h"
#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/StateMachineSystem.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace {
// A step that crosses more loops than this (a tiny clip at a huge speed) fires the events of the last ones.
constexpr int kMaxEventLoopsPerStep = 4;
}  // namespace

/// What a step needs to notice that a hook disabled, restarted or destroyed the machine.
struct StateMachine::StepScope {
  // Get gives null once the machine is destroyed, so a step can ask without touching a dead
  // object.
  Ref<StateMachine> self;
  unsigned epoch;
  Runtime& runtime;
};

StateMachine::StateMachine(StateGraphRef graph) { SetGraph(std::move(graph)); }

// Takes this machine out of the system's list, which holds plain pointers; system_ is null if the
// machine is not registered or the system went first.
StateMachine::~StateMachine() {
  if (system_) system_->Remove(*this);
}

void StateMachine::SetGraph(StateGraphRef graph) {
  // A running step holds references into the graph and its behaviours, which a swap could free
  // under it.
  if (stepping_) {
    Log::Error("StateMachine on " + Object().name + ": SetGraph inside its own hook was refused");
    return;
  }
  graph_ = std::move(graph);
  // values_ holds one entry per graph parameter in the same order, so an index from FindParameter
  // serves both.
  values_.clear();
  behaviours_.clear();
  warned_.clear();
  if (graph_) {
    for (const auto& p : graph_->Parameters())
      values_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
    behaviours_.reserve(graph_->BehaviourCount());
    // The behaviours of all states lie flat in state order, and RunHooks finds a state's own from
    // firstBehaviour onwards, so this order must match the graph's numbering. With 2 behaviours on
    // the first state and 1 on the second, the second state's sits at index 2.
    for (const auto& s : graph_->States())
      for (const auto& slot : s.behaviours) behaviours_.push_back(slot.make());
  }
  Restart();
}

// current_ is set here rather than on entry, so queries before the next step already name the
// default state. A state asked for by Play is dropped.
void StateMachine::Restart() {
  current_ = graph_ ? graph_->DefaultState() : 0;
  pending_ = -1;
  time_ = previousTime_ = 0;
  started_ = false;
  justEntered_ = false;
  ++epoch_;
}

void StateMachine::OnEnabled() { Rt().Service<StateMachineSystem>().Add(*this); }

void StateMachine::OnDisabled() {
  if (system_) system_->Remove(*this);
  Restart();
}

// --- parameters ---

void StateMachine::Warn(std::string_view name, const std::string& line) const {
  // Keyed by name alone, so a bad Play repeated every frame logs once until SetGraph clears the
  // list.
  if (std::find(warned_.begin(), warned_.end(), name) != warned_.end()) return;
  warned_.emplace_back(name);
  Log::Warning("StateMachine on " + Object().name + ": " + line);
}

// Returns an index into values_, or -1, on which the setters do nothing and the getters return
// false or 0.
int StateMachine::Lookup(std::string_view name, StateGraph::ParameterKind kind) const {
  auto kindName = [](StateGraph::ParameterKind k) {
    return std::string(Enum<StateGraph::ParameterKind>::Name(k));
  };
  auto where = [&] { return "StateMachine on " + Object().name + ": "; };
  ENGINE_CHECK(graph_,
               where() + "parameter \"" + std::string(name) +
                   "\" set or read before the machine has a graph; give it its graph first (SetGraph)");
  // A build in which the check does not stop still reaches this line and must not go on with a
  // null graph.
  if (!graph_) return -1;
  int index = graph_->FindParameter(name);
  ENGINE_CHECK(index >= 0, [&] {
    std::string known;
    for (const auto& p : graph_->Parameters()) known += (known.empty() ? "" : ", ") + p.name;
    return where() + "no parameter \"" + std::string(name) + "\" in its graph (it has: " + known +
           "); use the name its graph's builder declares, through the constant beside that builder";
  }());
  if (index < 0) return -1;
  auto actual = graph_->Parameters()[index].kind;
  ENGINE_CHECK(actual == kind, where() + "parameter \"" + std::string(name) + "\" is of kind " +
                                   kindName(actual) + ", not " + kindName(kind) + "; use the " +
                                   kindName(actual) + " accessors");
  // Triggers and bools share the field b, so this test is what keeps a bool accessor off a
  // trigger.
  return actual == kind ? index : -1;
}

void StateMachine::SetTrigger(std::string_view name) {
  if (int i = Lookup(name, StateGraph::ParameterKind::Trigger); i >= 0) values_[i].b = true;
}

void StateMachine::ResetTrigger(std::string_view name) {
  if (int i = Lookup(name, StateGraph::ParameterKind::Trigger); i >= 0) values_[i].b = false;
}

bool StateMachine::IsTriggerSet(std::string_view name) const {
  int i = Lookup(name, StateGraph::ParameterKind::Trigger);
  return i >= 0 && values_[i].b;
}

void StateMachine::SetBool(std::string_view name, bool value) {
  if (int i = Lookup(name, StateGraph::ParameterKind::Bool); i >= 0) values_[i].b = value;
}

bool StateMachine::GetBool(std::string_view name) const {
  int i = Lookup(name, StateGraph::ParameterKind::Bool);
  return i >= 0 && values_[i].b;
}

void StateMachine::SetFloat(std::string_view name, float value) {
  if (int i = Lookup(name, StateGraph::ParameterKind::Float); i >= 0) values_[i].f = value;
}

float StateMachine::GetFloat(std::string_view name) const {
  int i = Lookup(name, StateGraph::ParameterKind::Float);
  return i >= 0 ? values_[i].f : 0.0f;
}

void StateMachine::SetInteger(std::string_view name, int value) {
  if (int i = Lookup(name, StateGraph::ParameterKind::Int); i >= 0) values_[i].i = value;
}

int StateMachine::GetInteger(std::string_view name) const {
  int i = Lookup(name, StateGraph::ParameterKind::Int);
  return i >= 0 ? values_[i].i : 0;
}

bool StateMachine::HasParameter(std::string_view name) const {
  return graph_ && graph_->FindParameter(name) >= 0;
}

// --- states ---

void StateMachine::Play(std::string_view stateName) {
  int index = graph_ ? graph_->FindState(stateName) : -1;
  if (index < 0) {
    Warn(stateName, "no state \"" + std::string(stateName) + "\" to play");
    return;
  }
  // The last Play before a step wins, and an unknown name, turned away above, leaves an earlier
  // request standing.
  pending_ = index;
}

float StateMachine::EffectiveSpeed(const StateGraph::State& state) const {
  float speed = state.speed;
  if (state.speedParameter >= 0) speed *= values_[state.speedParameter].f;
  return speed >= 0 ? speed : 0.0f;  // also turns NaN into 0
}

StateInfo StateMachine::MakeInfo(const StateGraph::State& state) const {
  StateInfo info;
  info.name = state.name;
  info.motionLength = state.motionLength;
  info.speed = EffectiveSpeed(state);
  // 2 seconds of motion at speed 4 give 0.5; the test keeps speed 0 out of the division.
  info.length = info.speed > 0 ? state.motionLength / info.speed : std::numeric_limits<float>::infinity();
  info.normalizedTime = static_cast<float>(time_);
  info.loop = state.loop;
  return info;
}

StateInfo StateMachine::CurrentStateInfo() const {
  return graph_ ? MakeInfo(graph_->States()[current_]) : StateInfo{};
}

bool StateMachine::IsInState(std::string_view stateName) const {
  return graph_ && graph_->States()[current_].name == stateName;
}

// --- stepping ---

bool StateMachine::Running(const StepScope& scope) {
  // Goes through the handle because the caller's own object may already be gone, so the null test
  // must come first.
  StateMachine* m = scope.self.Get();
  return m && m->IsActiveAndEnabled() && m->epoch_ == scope.epoch;
}

void StateMachine::Step(float deltaTime) {
  // stepping_ also stops a hook from stepping its own machine again.
  if (!graph_ || stepping_) return;
  StepScope scope{Ref<StateMachine>(this), epoch_, Rt()};
  stepping_ = true;
  // A lambda, so that each early return still reaches the reset of stepping_ below.
  auto run = [&]() -> bool {
    if (!started_ || pending_ >= 0) {
      int target = pending_ >= 0 ? pending_ : graph_->DefaultState();
      // Cleared before any hook runs, so a Play made inside one is kept for the next step.
      pending_ = -1;
      // Exit hooks run while current_ is still the old state; a machine that has not started has
      // nothing to exit.
      if (started_ && !RunHooks(Hook::Exit, scope)) return false;
      started_ = true;
      if (!Enter(target, scope)) return false;
    } else if (!Advance(deltaTime, scope)) {
      return false;
    }
    // The bound ends cycles: two states whose transitions to each other always hold would
    // otherwise never leave this loop.
    for (int n = 0; n < kMaxTransitionsPerStep; ++n) {
      const StateGraph::Transition* t = FindTransition();
      if (!t) break;
      // Reset before the hooks, so a trigger set again by an exit or enter hook survives for the
      // next check. Triggers the fired transition does not test stay set.
      for (const auto& c : t->conditions)
        if (c.kind == StateGraph::ConditionKind::TriggerSet) values_[c.parameter].b = false;
      const int to = t->to;
      if (!RunHooks(Hook::Exit, scope) || !Enter(to, scope)) return false;
    }
    return RunHooks(Hook::Update, scope);
  };
  run();
  // A hook may have destroyed the machine, so the flag is written through the handle.
  if (StateMachine* m = scope.self.Get()) m->stepping_ = false;
}

// State and time change before the enter hooks, so those see the new state at time 0. The clip
// follows with includeFrom set, because from and to are both 0 and events at 0 would otherwise be
// missed.
bool StateMachine::Enter(int state, const StepScope& scope) {
  current_ = state;
  time_ = previousTime_ = 0;
  justEntered_ = true;
  if (!RunHooks(Hook::Enter, scope)) return false;
  const auto& s = graph_->States()[current_];
  return !s.clip || PlayClip(s, 0, 0, true, scope);
}

bool StateMachine::Advance(float deltaTime, const StepScope& scope) {
  const auto& s = graph_->States()[current_];
  // A delta of 0.5 seconds at speed 2 over 4 seconds of motion adds 0.25.
  double advance = static_cast<double>(deltaTime) * EffectiveSpeed(s) / s.motionLength;
  // Written as a negation because every comparison with NaN is false, so NaN ends up here as well
  // as negative values.
  if (!(advance >= 0)) advance = 0;  // an infinite speed over no time
  previousTime_ = time_;
  time_ += advance;
  justEntered_ = false;
  return !s.clip || PlayClip(s, previousTime_, time_, false, scope);
}

bool StateMachine::PlayClip(const StateGraph::State& state, double from, double to, bool includeFrom,
                            const StepScope& scope) {
  const AnimationClip& clip = *state.clip;
  // Time counts passes, so it is scaled by clipLength and not motionLength: a state with a
  // different motion length still plays the whole clip, only faster or slower.
  const double length = state.clipLength;
  // The fraction of the clip to show: time 2.25 gives 0.25 when looping and 1 when not.
  double at;
  if (!std::isfinite(to))
    at = 1;
  else if (state.loop)
    at = to - std::floor(to);
  else
    at = std::min(to, 1.0);
  scope.runtime.Guard(this, "clip curves", [&] { clip.Sample(Object(), static_cast<float>(at * length)); });
  if (!Running(scope)) return false;
  // An infinite time has no last loop to count to, so it fires no events.
  if (clip.Events().empty() || !std::isfinite(to)) return true;

  // The range leaves out from and takes in to, so an event at 0.5 fires once when steps go from
  // 0.2 to 0.5 and then from 0.5 to 0.8.
  auto crossed = [&](double point) {
    return (point > from || (includeFrom && point == from)) && point <= to;
  };
  if (!state.loop) {
    for (const auto& e : clip.Events()) {
      if (e.time < 0 || e.time > length) continue;
      if (crossed(e.time / length) && !FireEvent(e.name, scope)) return false;
    }
    return true;
  }
  double firstLoop = std::floor(from);
  const double lastLoop = std::floor(to);
  // Going from 0.5 to 10.2, loops 0 to 10 shrink to 7 to 10.
  firstLoop = std::max(firstLoop, lastLoop - kMaxEventLoopsPerStep + 1);
  for (double k = firstLoop; k <= lastLoop; ++k)
    for (const auto& e : clip.Events()) {
      if (e.time < 0 || e.time > length) continue;
      // Event times become points on the running pass count: from 0.8 to 1.3, an event a quarter
      // into the clip is met at 1.25, in loop 1.
      if (crossed(k + e.time / length) && !FireEvent(e.name, scope)) return false;
    }
  return true;
}

bool StateMachine::FireEvent(const std::string& name, const StepScope& scope) {
  SceneObject& object = Object();
  // Index loop: receivers may add or remove components.
  for (std::size_t i = 0; i < object.AllComponents().size(); ++i) {
    Component* c = object.AllComponents()[i].get();
    if (c->IsPendingDestroy()) continue;
    if (auto* receiver = ComponentCast<AnimationEventReceiver>(c)) {
      scope.runtime.Guard(c, "OnAnimationEvent", [&] { receiver->OnAnimationEvent(name); });
      // Tested before the next pass reads the object, which the receiver may have destroyed.
      if (!Running(scope)) return false;
    }
  }
  return true;
}

bool StateMachine::ExitTimeReached(const StateGraph::Transition& t, const StateGraph::State& state) const {
  const double e = t.exitTime;
  // Here the exit time, once met, stays met until the state is left, so a condition that comes
  // true later can still fire.
  if (!state.loop || e >= 1) return time_ >= e;
  // Below 1 on a looping state: met when this step's time crossed e in some loop.
  if (!std::isfinite(time_)) return true;
  // k is the first loop whose point e lies after the previous time. With e at 0.25 and a step from
  // 0.9 to 1.3, k is 1 and 1.25 is reached. A step that starts exactly on 0.25 looks on to 1.25,
  // so no point counts twice; ceil on entry lets an e of 0 match at time 0.
  double k = justEntered_ ? std::ceil(previousTime_ - e) : std::floor(previousTime_ - e) + 1;
  return std::max(k, 0.0) + e <= time_;
}

// An empty condition list gives true, which leaves the decision to the exit time.
bool StateMachine::ConditionsHold(const StateGraph::Transition& t) const {
  using C = StateGraph::ConditionKind;
  for (const auto& c : t.conditions) {
    const Value& v = values_[c.parameter];
    bool holds = false;
    switch (c.kind) {
      case C::TriggerSet:
      case C::IsTrue:
        holds = v.b;
        break;
      case C::IsFalse:
        holds = !v.b;
        break;
      case C::FloatGreater:
        holds = v.f > c.threshold;
        break;
      case C::FloatLess:
        holds = v.f < c.threshold;
        break;
      case C::IntGreater:
        // The int is compared as a double, so 3 is above a threshold of 2.5.
        holds = v.i > c.threshold;
        break;
      case C::IntLess:
        holds = v.i < c.threshold;
        break;
      case C::IntEqual:
        holds = v.i == c.intValue;
        break;
      case C::IntNotEqual:
        holds = v.i != c.intValue;
        break;
    }
    if (!holds) return false;
  }
  return true;
}

const StateGraph::Transition* StateMachine::FindTransition() const {
  const auto& state = graph_->States()[current_];
  for (const auto& t : graph_->AnyStateTransitions()) {
    if (t.to == current_ && !t.canTransitionToSelf) continue;
    // The exit time of an any-state transition is measured on whichever state is current.
    if ((!t.hasExitTime || ExitTimeReached(t, state)) && ConditionsHold(t)) return &t;
  }
  for (const auto& t : state.transitions)
    if ((!t.hasExitTime || ExitTimeReached(t, state)) && ConditionsHold(t)) return &t;
  return nullptr;
}

bool StateMachine::RunHooks(Hook hook, const StepScope& scope) {
  const auto& state = graph_->States()[current_];
  if (state.behaviours.empty()) return true;
  // Taken once, so each behaviour in this pass gets the same values even if an earlier one changes
  // the speed parameter.
  const StateInfo info = MakeInfo(state);
  for (std::size_t i = 0; i < state.behaviours.size(); ++i) {
    StateBehaviour& b = *behaviours_[state.firstBehaviour + i];
    const auto& slot = state.behaviours[i];
    switch (hook) {
      case Hook::Enter:
        scope.runtime.Guard(this, slot.enterHook.c_str(), [&] { b.OnStateEnter(*this, info); });
        break;
      case Hook::Update:
        scope.runtime.Guard(this, slot.updateHook.c_str(), [&] { b.OnStateUpdate(*this, info); });
        break;
      case Hook::Exit:
        scope.runtime.Guard(this, slot.exitHook.c_str(), [&] { b.OnStateExit(*this, info); });
        break;
    }
    // Leaves before the next behaviour is looked up, since the hook may have destroyed the machine
    // that owns them.
    if (!Running(scope)) return false;
  }
  return true;
}

}  // namespace engine
