#pragma once
// Builds a StateGraph in code:
//
//   engine::StateGraphBuilder b;
//   b.Trigger("Exit").Float("GameSpeed", 1);
//   b.State("Game").SpeedParameter("GameSpeed").Behaviour<SequenceGame>(
//       [](SequenceGame& g) { g.enablePause = true; });
//   b.State("Over").Clip(overClip);
//   b.Transition("Game", "Over").ExitTime(1);
//   b.AnyStateTransition("Over").IfTrigger("Exit");
//   engine::StateGraphRef graph = b.Build();
//
// The first state added is the default state unless DefaultState names another. Names are resolved by
// Build, which throws std::invalid_argument for a graph that cannot run as written.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/anim/StateGraph.h"

namespace engine {

class StateGraphBuilder {
 public:
  /// Sets up one state; a cheap handle, valid while its builder lives.
  class StateBuilder {
   public:
    /// Seconds of motion for one pass at speed 1 (default 1, or the clip's length).
    StateBuilder Length(float seconds) const;
    StateBuilder Loop(bool loop = true) const;
    StateBuilder Speed(float speed) const;
    /// A float parameter whose value multiplies the speed.
    StateBuilder SpeedParameter(std::string floatParameter) const;
    /// Plays the clip: the state takes its length and loop flag, unless Length or Loop set them.
    StateBuilder Clip(AnimationClipRef clip) const;
    /// Attaches a behaviour: each machine gets its own T, passed through `configure` when made.
    template <class T>
    StateBuilder Behaviour(std::function<void(T&)> configure = nullptr) const {
      static_assert(std::is_base_of_v<StateBehaviour, T>,
                    "a state behaviour derives from engine::StateBehaviour");
      return AddBehaviour(typeid(T), [configure]() -> std::unique_ptr<StateBehaviour> {
        auto behaviour = std::make_unique<T>();
        if (configure) configure(*behaviour);
        return behaviour;
      });
    }

   private:
    friend class StateGraphBuilder;
    StateBuilder(StateGraphBuilder& owner, int index) : owner_(&owner), index_(index) {}
    StateBuilder AddBehaviour(const std::type_info& type, StateGraph::BehaviourFactory make) const;

    StateGraphBuilder* owner_;
    int index_;
  };

  /// Sets up one transition; its conditions must all hold (and its exit time be reached) for it to fire.
  class TransitionBuilder {
   public:
    /// The normalised time of the source state from which the transition may fire. Without conditions it
    /// fires when the time is reached. On a looping state an exit time below 1 is met once per loop.
    TransitionBuilder ExitTime(float normalizedTime) const;
    TransitionBuilder IfTrigger(std::string trigger) const;
    TransitionBuilder IfTrue(std::string boolParameter) const;
    TransitionBuilder IfFalse(std::string boolParameter) const;
    /// Float or int parameter strictly above or below the threshold.
    TransitionBuilder IfGreater(std::string parameter, double threshold) const;
    TransitionBuilder IfLess(std::string parameter, double threshold) const;
    TransitionBuilder IfEqual(std::string intParameter, int value) const;
    TransitionBuilder IfNotEqual(std::string intParameter, int value) const;
    /// Lets an any-state transition re-enter the current state (off by default, so that a held condition
    /// does not restart its target on every step).
    TransitionBuilder CanTransitionToSelf(bool allow = true) const;

   private:
    friend class StateGraphBuilder;
    TransitionBuilder(StateGraphBuilder& owner, int index) : owner_(&owner), index_(index) {}
    TransitionBuilder AddCondition(std::string parameter, StateGraph::ConditionKind kind, double threshold,
                                   int value) const;

    StateGraphBuilder* owner_;
    int index_;
  };

  StateGraphBuilder& Trigger(std::string name);
  StateGraphBuilder& Bool(std::string name, bool initial = false);
  StateGraphBuilder& Float(std::string name, float initial = 0);
  StateGraphBuilder& Int(std::string name, int initial = 0);

  StateBuilder State(std::string name);
  TransitionBuilder Transition(std::string from, std::string to);
  TransitionBuilder AnyStateTransition(std::string to);
  StateGraphBuilder& DefaultState(std::string name);

  StateGraphRef Build() const;

 private:
  struct DraftBehaviour {
    std::string typeName;
    StateGraph::BehaviourFactory make;
  };
  struct DraftState {
    std::string name;
    std::optional<float> length;
    std::optional<bool> loop;
    float speed = 1;
    std::string speedParameter;
    AnimationClipRef clip;
    bool clipSet = false;
    std::vector<DraftBehaviour> behaviours;
  };
  struct DraftCondition {
    std::string parameter;
    StateGraph::ConditionKind kind;
    double threshold;
    int value;
  };
  struct DraftTransition {
    std::optional<std::string> from;  // none: any state
    std::string to;
    std::optional<float> exitTime;
    bool canTransitionToSelf = false;
    std::vector<DraftCondition> conditions;
  };

  StateGraphBuilder& AddParameter(StateGraph::Parameter parameter);

  std::vector<StateGraph::Parameter> parameters_;
  std::vector<DraftState> states_;
  std::vector<DraftTransition> transitions_;
  std::string defaultState_;
};

}  // namespace engine
