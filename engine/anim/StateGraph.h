#pragma once
// The shared, read-only graph of a state machine: parameters, states, transitions and the factories of the
// state behaviours. Made by StateGraphBuilder; every machine that uses it holds a std::shared_ptr to it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/EnumReflect.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/StateBehaviour.h"

namespace engine {

class StateGraph {
 public:
  ENGINE_NESTED_ENUM(ParameterKind, Trigger, Bool, Float, Int)
  ENGINE_NESTED_ENUM(ConditionKind, TriggerSet, IsTrue, IsFalse, FloatGreater, FloatLess, IntGreater, IntLess,
                     IntEqual, IntNotEqual)

  using BehaviourFactory = std::function<std::unique_ptr<StateBehaviour>()>;
  static constexpr int kAnyState = -1;

  struct Parameter {
    std::string name;
    ParameterKind kind = ParameterKind::Trigger;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
  };

  struct Condition {
    int parameter = 0;
    ConditionKind kind = ConditionKind::TriggerSet;
    double threshold = 0;  // greater and less
    int intValue = 0;      // equal and not equal
  };

  struct Transition {
    int from = kAnyState;
    int to = 0;
    bool hasExitTime = false;
    float exitTime = 0;                // normalised time
    bool canTransitionToSelf = false;  // any-state transitions only
    std::vector<Condition> conditions;
  };

  struct BehaviourSlot {
    std::string typeName;
    BehaviourFactory make;
    // Hook names for the error log, made once here so that stepping builds no strings.
    std::string enterHook, updateHook, exitHook;
  };

  struct State {
    std::string name;
    float motionLength = 1;  // seconds
    bool loop = false;
    float speed = 1;
    int speedParameter = -1;  // a float parameter that multiplies the speed, or -1
    AnimationClipRef clip;
    float clipLength = 0;
    std::vector<BehaviourSlot> behaviours;
    int firstBehaviour = 0;  // index of its first behaviour among all behaviours of the graph
    std::vector<Transition> transitions;
  };

  const std::vector<Parameter>& Parameters() const { return parameters_; }
  const std::vector<State>& States() const { return states_; }
  const std::vector<Transition>& AnyStateTransitions() const { return anyTransitions_; }
  int DefaultState() const { return defaultState_; }
  /// Behaviour slots over all states (a machine keeps one instance per slot).
  int BehaviourCount() const { return behaviourCount_; }

  /// Index of the state or parameter with this name, or -1.
  int FindState(std::string_view name) const;
  int FindParameter(std::string_view name) const;

 private:
  friend class StateGraphBuilder;

  std::vector<Parameter> parameters_;
  std::vector<State> states_;
  std::vector<Transition> anyTransitions_;
  int defaultState_ = 0;
  int behaviourCount_ = 0;
};

using StateGraphRef = std::shared_ptr<const StateGraph>;

}  // namespace engine
