/*
 * Collects drafts of parameters, states and transitions, then checks them and turns them into a
 * shared graph in Build. The drafts refer to each other by name, so they may be declared in any
 * order; Build replaces the names with indices. The state and transition builders are small
 * handles made of an owner and an index, and their calls write straight into the owner's drafts,
 * so the owner must outlive them. Mistakes in the drafts surface in Build as
 * std::invalid_argument.
 */
#include "engine/anim/StateGraphBuilder.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace engine {
namespace {

// Cuts a demangled name down to what follows its last "::", so game::Walk becomes Walk. If
// demangling fails, the raw type name is used instead.
std::string ReadableTypeName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle returns memory from malloc, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  auto colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

// Throwing ends Build at the first mistake, so no half-made graph reaches the caller.
[[noreturn]] void Refuse(const std::string& why) { throw std::invalid_argument("state graph: " + why); }

bool KindFits(StateGraph::ConditionKind condition, StateGraph::ParameterKind parameter) {
  using C = StateGraph::ConditionKind;
  using P = StateGraph::ParameterKind;
  switch (condition) {
    case C::TriggerSet:
      return parameter == P::Trigger;
    case C::IsTrue:
    case C::IsFalse:
      return parameter == P::Bool;
    // Int parameters are accepted here too, because IfGreater and IfLess write the Float kinds
    // without knowing the parameter's type; Build swaps in the Int kinds afterwards.
    case C::FloatGreater:
    case C::FloatLess:
    case C::IntGreater:
    case C::IntLess:
      return parameter == P::Float || parameter == P::Int;
    case C::IntEqual:
    case C::IntNotEqual:
      return parameter == P::Int;
  }
  return false;
}

}  // namespace

StateGraphBuilder::StateBuilder StateGraphBuilder::StateBuilder::Length(float seconds) const {
  // Setting a length marks it as given, and Build then prefers it to the clip's length; Loop works
  // the same way.
  owner_->states_[index_].length = seconds;
  return *this;
}

StateGraphBuilder::StateBuilder StateGraphBuilder::StateBuilder::Loop(bool loop) const {
  owner_->states_[index_].loop = loop;
  return *this;
}

StateGraphBuilder::StateBuilder StateGraphBuilder::StateBuilder::Speed(float speed) const {
  owner_->states_[index_].speed = speed;
  return *this;
}

StateGraphBuilder::StateBuilder StateGraphBuilder::StateBuilder::SpeedParameter(
    std::string floatParameter) const {
  owner_->states_[index_].speedParameter = std::move(floatParameter);
  return *this;
}

StateGraphBuilder::StateBuilder StateGraphBuilder::StateBuilder::Clip(AnimationClipRef clip) const {
  owner_->states_[index_].clip = std::move(clip);
  // Recorded apart from the pointer, so that Build can tell a null clip, which it refuses, from a
  // state that never had one.
  owner_->states_[index_].clipSet = true;
  return *this;
}

StateGraphBuilder::StateBuilder StateGraphBuilder::StateBuilder::AddBehaviour(
    const std::type_info& type, StateGraph::BehaviourFactory make) const {
  // The factory is only stored; neither the builder nor Build makes a behaviour instance.
  owner_->states_[index_].behaviours.push_back({ReadableTypeName(type), std::move(make)});
  return *this;
}

StateGraphBuilder::TransitionBuilder StateGraphBuilder::TransitionBuilder::ExitTime(
    float normalizedTime) const {
  owner_->transitions_[index_].exitTime = normalizedTime;
  return *this;
}

// The shared end of the If methods. Conditions add up on the transition in call order, and the
// parameter name is not looked up until Build. Comparisons by greater or less fill the threshold,
// equality fills the integer value, and the unused one stays 0.
StateGraphBuilder::TransitionBuilder StateGraphBuilder::TransitionBuilder::AddCondition(
    std::string parameter, StateGraph::ConditionKind kind, double threshold, int value) const {
  owner_->transitions_[index_].conditions.push_back({std::move(parameter), kind, threshold, value});
  return *this;
}

StateGraphBuilder::TransitionBuilder StateGraphBuilder::TransitionBuilder::IfTrigger(
    std::string trigger) const {
  return AddCondition(std::move(trigger), StateGraph::ConditionKind::TriggerSet, 0, 0);
}

StateGraphBuilder::TransitionBuilder StateGraphBuilder::TransitionBuilder::IfTrue(
    std::string boolParameter) const {
  return AddCondition(std::move(boolParameter), StateGraph::ConditionKind::IsTrue, 0, 0);
}

StateGraphBuilder::TransitionBuilder StateGraphBuilder::TransitionBuilder::IfFalse(
    std::string boolParameter) const {
  return AddCondition(std::move(boolParameter), StateGraph::ConditionKind::IsFalse, 0, 0);
}

StateGraphBuilder::TransitionBuilder StateGraphBuilder::TransitionBuilder::IfGreater(std::string parameter,
                                                                                     double threshold) const {
  // The threshold remains a double even when Build turns this into an integer comparison, so a
  // fraction such as 2.5 is kept.
  return AddCondition(std::move(parameter), StateGraph::ConditionKind::FloatGreater, threshold, 0);
}

StateGraphBuilder::TransitionBuilder StateGraphBuilder::TransitionBuilder::IfLess(std::string parameter,
                                                                                  double threshold) const {
  return AddCondition(std::move(parameter), StateGraph::ConditionKind::FloatLess, threshold, 0);
}

StateGraphBuilder::TransitionBuilder StateGraphBuilder::TransitionBuilder::IfEqual(std::string intParameter,
                                                                                   int value) const {
  return AddCondition(std::move(intParameter), StateGraph::ConditionKind::IntEqual, 0, value);
}

StateGraphBuilder::TransitionBuilder StateGraphBuilder::TransitionBuilder::IfNotEqual(
    std::string intParameter, int value) const {
  return AddCondition(std::move(intParameter), StateGraph::ConditionKind::IntNotEqual, 0, value);
}

StateGraphBuilder::TransitionBuilder StateGraphBuilder::TransitionBuilder::CanTransitionToSelf(
    bool allow) const {
  owner_->transitions_[index_].canTransitionToSelf = allow;
  return *this;
}

StateGraphBuilder& StateGraphBuilder::AddParameter(StateGraph::Parameter parameter) {
  // Nothing is checked at this point; Build refuses empty and repeated names.
  parameters_.push_back(std::move(parameter));
  return *this;
}

StateGraphBuilder& StateGraphBuilder::Trigger(std::string name) {
  return AddParameter({std::move(name), StateGraph::ParameterKind::Trigger});
}

StateGraphBuilder& StateGraphBuilder::Bool(std::string name, bool initial) {
  StateGraph::Parameter p{std::move(name), StateGraph::ParameterKind::Bool};
  p.defaultBool = initial;
  return AddParameter(std::move(p));
}

StateGraphBuilder& StateGraphBuilder::Float(std::string name, float initial) {
  StateGraph::Parameter p{std::move(name), StateGraph::ParameterKind::Float};
  p.defaultFloat = initial;
  return AddParameter(std::move(p));
}

StateGraphBuilder& StateGraphBuilder::Int(std::string name, int initial) {
  StateGraph::Parameter p{std::move(name), StateGraph::ParameterKind::Int};
  p.defaultInt = initial;
  return AddParameter(std::move(p));
}

StateGraphBuilder::StateBuilder StateGraphBuilder::State(std::string name) {
  states_.push_back({});
  states_.back().name = std::move(name);
  // The handle carries an index and not a reference, because later State calls may move the drafts
  // in memory.
  return StateBuilder(*this, static_cast<int>(states_.size()) - 1);
}

StateGraphBuilder::TransitionBuilder StateGraphBuilder::Transition(std::string from, std::string to) {
  transitions_.push_back({});
  transitions_.back().from = std::move(from);
  transitions_.back().to = std::move(to);
  return TransitionBuilder(*this, static_cast<int>(transitions_.size()) - 1);
}

StateGraphBuilder::TransitionBuilder StateGraphBuilder::AnyStateTransition(std::string to) {
  transitions_.push_back({});
  // The source is left unset, which is how Build recognises an any-state transition.
  transitions_.back().to = std::move(to);
  return TransitionBuilder(*this, static_cast<int>(transitions_.size()) - 1);
}

StateGraphBuilder& StateGraphBuilder::DefaultState(std::string name) {
  defaultState_ = std::move(name);
  return *this;
}

// Works in a fixed order, since each step looks up names in what the graph already holds:
// parameters first, then states, whose speed may name a parameter, then the default state, and
// last the transitions, which need both. The drafts are copied and not consumed, so the builder
// can build again and gives a separate graph each time.
StateGraphRef StateGraphBuilder::Build() const {
  auto graph = std::make_shared<StateGraph>();
  if (states_.empty()) Refuse("no states");

  for (const auto& p : parameters_) {
    if (p.name.empty()) Refuse("a parameter without a name");
    // The search covers just the parameters copied so far, so a hit means an earlier one has the
    // same name. States are checked the same way.
    if (graph->FindParameter(p.name) >= 0) Refuse("parameter \"" + p.name + "\" declared twice");
    graph->parameters_.push_back(p);
  }

  for (const DraftState& d : states_) {
    const std::string where = "state \"" + d.name + "\"";
    if (d.name.empty()) Refuse("a state without a name");
    if (graph->FindState(d.name) >= 0) Refuse(where + " declared twice");
    StateGraph::State s;
    s.name = d.name;
    if (d.clipSet) {
      if (!d.clip) Refuse(where + " plays no clip");
      // Written as a negated comparison so that NaN is refused as well. The clip's own length must
      // be positive even if the state overrides it.
      if (!(d.clip->length > 0) || !std::isfinite(d.clip->length))
        Refuse(where + ": clip \"" + d.clip->name + "\" has no positive length");
      s.clip = d.clip;
      s.clipLength = d.clip->length;
      s.motionLength = d.clip->length;
      s.loop = d.clip->loop;
    }
    // Explicit settings come after the clip's and win over them: a 2 second clip in a state with
    // Length(3) gives a motionLength of 3, while clipLength stays 2.
    if (d.length) s.motionLength = *d.length;
    if (d.loop) s.loop = *d.loop;
    if (!(s.motionLength > 0) || !std::isfinite(s.motionLength)) Refuse(where + " needs a positive length");
    // A speed of 0 is allowed; negative, infinite and NaN speeds are not.
    if (!(d.speed >= 0) || !std::isfinite(d.speed)) Refuse(where + " needs a finite speed of 0 or more");
    s.speed = d.speed;
    // Without a name the index stays -1, meaning that no parameter multiplies the speed.
    if (!d.speedParameter.empty()) {
      s.speedParameter = graph->FindParameter(d.speedParameter);
      if (s.speedParameter < 0 ||
          graph->parameters_[s.speedParameter].kind != StateGraph::ParameterKind::Float)
        Refuse(where + ": speed parameter \"" + d.speedParameter + "\" is not a float parameter");
    }
    // The running total gives each state its own range in one numbering over the whole graph:
    // states with 2, 0 and 3 behaviours start at 0, 2 and 2, and the count ends at 5.
    s.firstBehaviour = graph->behaviourCount_;
    for (const DraftBehaviour& b : d.behaviours) {
      const std::string suffix = " of " + b.typeName + " in state " + d.name;
      s.behaviours.push_back(
          {b.typeName, b.make, "OnStateEnter" + suffix, "OnStateUpdate" + suffix, "OnStateExit" + suffix});
    }
    graph->behaviourCount_ += static_cast<int>(s.behaviours.size());
    graph->states_.push_back(std::move(s));
  }

  // If no default was named, index 0 stands, which is the state declared first.
  if (!defaultState_.empty()) {
    graph->defaultState_ = graph->FindState(defaultState_);
    if (graph->defaultState_ < 0) Refuse("default state \"" + defaultState_ + "\" does not exist");
  }

  for (const DraftTransition& d : transitions_) {
    const std::string where = "transition " + (d.from ? *d.from : std::string("(any state)")) + " -> " + d.to;
    StateGraph::Transition t;
    // Without a source, t.from keeps its initial kAnyState.
    if (d.from) {
      t.from = graph->FindState(*d.from);
      if (t.from < 0) Refuse(where + ": no state \"" + *d.from + "\"");
      // A transition from a named state back to itself needs no such permission; it passes by
      // naming the same state twice.
      if (d.canTransitionToSelf) Refuse(where + ": only any-state transitions take CanTransitionToSelf");
    }
    t.to = graph->FindState(d.to);
    if (t.to < 0) Refuse(where + ": no state \"" + d.to + "\"");
    if (d.exitTime) {
      // Exit times above 1 are accepted; only negative, infinite and NaN values are refused.
      if (!(*d.exitTime >= 0) || !std::isfinite(*d.exitTime)) Refuse(where + ": exit time must be 0 or more");
      t.hasExitTime = true;
      t.exitTime = *d.exitTime;
    }
    // Such a transition would have nothing to decide when it is taken.
    if (!t.hasExitTime && d.conditions.empty()) Refuse(where + " has neither conditions nor an exit time");
    t.canTransitionToSelf = d.canTransitionToSelf;
    for (const DraftCondition& c : d.conditions) {
      int p = graph->FindParameter(c.parameter);
      if (p < 0) Refuse(where + ": no parameter \"" + c.parameter + "\"");
      const auto kind = graph->parameters_[p].kind;
      // Checked before the kinds are swapped below, so the message names the kind as the If method
      // recorded it.
      if (!KindFits(c.kind, kind))
        Refuse(where + ": condition " + std::string(Enum<StateGraph::ConditionKind>::Name(c.kind)) + " on " +
               std::string(Enum<StateGraph::ParameterKind>::Name(kind)) + " parameter \"" + c.parameter +
               "\"");
      StateGraph::Condition condition{p, c.kind, c.threshold, c.value};
      // Gives integer parameters their own comparison kinds, so IfGreater on an Int parameter is
      // stored as IntGreater, while on a Float parameter it stays FloatGreater.
      if (kind == StateGraph::ParameterKind::Int) {
        if (c.kind == StateGraph::ConditionKind::FloatGreater)
          condition.kind = StateGraph::ConditionKind::IntGreater;
        if (c.kind == StateGraph::ConditionKind::FloatLess)
          condition.kind = StateGraph::ConditionKind::IntLess;
      }
      t.conditions.push_back(condition);
    }
    // Transitions are stored with their source state, or in the any-state list, and each list
    // keeps the order of declaration. The states vector is complete by now, so the indices stay
    // valid.
    if (d.from)
      graph->states_[t.from].transitions.push_back(std::move(t));
    else
      graph->anyTransitions_.push_back(std::move(t));
  }
  return graph;
}

}  // namespace engine
