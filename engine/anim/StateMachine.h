#pragma once
// An animation state machine on a scene object: a shared graph (engine/anim/StateGraphBuilder.h), this
// object's parameter values and its own instances of the graph's state behaviours.
//
// Machines step in the frame's state-machine phase (after LateUpdate), in the order they were enabled; only
// live machines (enabled, on an active object, not being destroyed) step. Each uses the scaled frame time
// or, with `updateMode` Unscaled, the unscaled one.
//
// One step of a machine, in this order:
//  1. Entry: on the first step (and the first after a restart) the default state is entered; after Play,
//     the current state's exit hooks run and the played state is entered. A step that enters this way does
//     not advance time. Otherwise the current state's time advances by delta x speed / motion length, its
//     clip's curves are applied at the new time and the clip events crossed on the way fire.
//  2. Transitions: any-state transitions first, then the current state's, each list in the order added; the
//     first whose conditions hold (and whose exit time is reached) fires: its triggers are consumed, the old
//     state's exit hooks run, then the new state is entered. The new state is checked at once, so transitions
//     can chain, up to kMaxTransitionsPerStep in one step.
//  3. The update hooks of the current state, with its advanced time (0 for a state entered in this step).
// Entering a state: its time is 0, its enter hooks run (behaviours in the order attached), then its clip is
// applied at time 0 and events at time 0 fire.
//
// Time: with the time scale at 0 a scaled machine's time stands still, so exit times and clips wait, while
// transitions on conditions still fire and hooks still run; an unscaled machine goes on as usual.
// Speed = the state's speed x its speed parameter; a negative or NaN product holds the state still.
//
// A trigger stays set until a transition consumes it or it is reset. Disabling the machine (or deactivating
// its object) runs no exit hooks; when it is live again it restarts at the default state, enter hooks
// included, keeping its parameter values. Destruction runs no exit hooks either. Exceptions out of hooks,
// clip setters and event receivers are logged (object, component, hook) and the step goes on; a hook that
// disables, restarts or destroys the machine ends its step.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/EnumReflect.h"
#include "engine/anim/StateGraph.h"
#include "engine/anim/StateInfo.h"
#include "engine/core/Component.h"

namespace engine {

class StateMachineSystem;

class StateMachine : public Component {
 public:
  ENGINE_NESTED_ENUM(UpdateMode, Scaled, Unscaled)
  static constexpr int kMaxTransitionsPerStep = 8;

  StateMachine() = default;
  explicit StateMachine(StateGraphRef graph);
  ~StateMachine() override;

  UpdateMode updateMode = UpdateMode::Scaled;

  /// Replaces the graph: parameters back to their initial values, fresh behaviours, restart at the default
  /// state on the next step. Refused inside one of this machine's own hooks.
  void SetGraph(StateGraphRef graph);
  const StateGraphRef& Graph() const { return graph_; }

  // Parameters by name (the constants beside the graph's builder). An unknown name, a parameter of another
  // kind or no graph is a misuse (ENGINE_CHECK): it stops a debug build; a release build logs it once and
  // ignores the call (getters return false or 0).
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  bool HasParameter(std::string_view name) const;

  /// Jumps to a state at the next step (exit hooks of the current state, then the state is entered).
  void Play(std::string_view stateName);
  /// The current state (the default state at time 0 before the first step); empty without a graph.
  StateInfo CurrentStateInfo() const;
  bool IsInState(std::string_view stateName) const;

  /// One step of `deltaTime` seconds; the state-machine phase calls it with the time of `updateMode`.
  void Step(float deltaTime);

  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class StateMachineSystem;
  enum class Hook { Enter, Update, Exit };
  struct Value {
    float f = 0;
    int i = 0;
    bool b = false;
  };
  struct StepScope;

  static bool Running(const StepScope& scope);
  void Restart();
  int Lookup(std::string_view name, StateGraph::ParameterKind kind) const;
  void Warn(std::string_view name, const std::string& line) const;
  float EffectiveSpeed(const StateGraph::State& state) const;
  StateInfo MakeInfo(const StateGraph::State& state) const;
  bool ExitTimeReached(const StateGraph::Transition& t, const StateGraph::State& state) const;
  bool ConditionsHold(const StateGraph::Transition& t) const;
  const StateGraph::Transition* FindTransition() const;
  bool RunHooks(Hook hook, const StepScope& scope);
  bool Enter(int state, const StepScope& scope);
  bool Advance(float deltaTime, const StepScope& scope);
  bool PlayClip(const StateGraph::State& state, double from, double to, bool includeFrom,
                const StepScope& scope);
  bool FireEvent(const std::string& name, const StepScope& scope);

  StateGraphRef graph_;
  std::vector<Value> values_;
  std::vector<std::unique_ptr<StateBehaviour>> behaviours_;  // one per behaviour slot of the graph
  int current_ = 0;
  int pending_ = -1;  // state asked for by Play
  double time_ = 0;   // normalised time of the current state
  double previousTime_ = 0;
  bool started_ = false;
  bool justEntered_ = false;
  bool stepping_ = false;
  unsigned epoch_ = 0;  // changes on every restart, so a hook that restarts the machine ends the step
  StateMachineSystem* system_ = nullptr;
  int systemIndex_ = -1;
  mutable std::vector<std::string> warned_;
};

}  // namespace engine
