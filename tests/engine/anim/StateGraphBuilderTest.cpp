/*
 * Feeds the graph builder one faulty description at a time and checks that Build refuses it with
 * std::invalid_argument. Each row pairs the calls that describe the graph with a fragment of the
 * message, which has to name the offending part. The rows cover states, parameters, conditions,
 * clips, timing and transitions.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/anim/StateGraphBuilder.h"

namespace {

using engine::StateGraphBuilder;

TEST(StateGraphBuilder, RefusesGraphsThatCannotRunAsWritten) {
  struct Case {
    const char* what;
    std::function<void(StateGraphBuilder&)> build;
    const char* message;
  };
  // Each row has a single fault, so that no other check can answer first. The transitions from A
  // to itself, for example, are refused for their negative time or their flag and not for having
  // the same state at both ends.
  const Case cases[] = {
      {"no states", [](StateGraphBuilder&) {}, "no states"},
      {"duplicate state", [](StateGraphBuilder& b) { b.State("A"), b.State("A"); },
       "state \"A\" declared twice"},
      {"duplicate parameter", [](StateGraphBuilder& b) { b.Bool("P").Float("P"), b.State("A"); },
       "\"P\" declared twice"},
      {"missing default", [](StateGraphBuilder& b) { b.State("A"), b.DefaultState("B"); },
       "default state \"B\""},
      {"unknown target", [](StateGraphBuilder& b) { b.State("A"), b.Transition("A", "B").ExitTime(1); },
       "no state \"B\""},
      {"unknown source", [](StateGraphBuilder& b) { b.State("A"), b.Transition("Z", "A").ExitTime(1); },
       "no state \"Z\""},
      {"nothing makes it fire",
       [](StateGraphBuilder& b) { b.State("A"), b.State("B"), b.Transition("A", "B"); },
       "neither conditions nor an exit time"},
      {"unknown parameter",
       [](StateGraphBuilder& b) { b.State("A"), b.AnyStateTransition("A").IfTrigger("Go"); },
       "no parameter \"Go\""},
      {"bool condition on a trigger",
       [](StateGraphBuilder& b) { b.Trigger("Go"), b.State("A"), b.AnyStateTransition("A").IfTrue("Go"); },
       "condition IsTrue on Trigger parameter \"Go\""},
      {"equality on a float",
       [](StateGraphBuilder& b) { b.Float("F"), b.State("A"), b.AnyStateTransition("A").IfEqual("F", 1); },
       "condition IntEqual on Float"},
      {"speed parameter not a float",
       [](StateGraphBuilder& b) { b.Int("N"), b.State("A").SpeedParameter("N"); },
       "speed parameter \"N\" is not a float"},
      {"zero length", [](StateGraphBuilder& b) { b.State("A").Length(0); }, "positive length"},
      {"negative speed", [](StateGraphBuilder& b) { b.State("A").Speed(-1); }, "finite speed"},
      {"null clip", [](StateGraphBuilder& b) { b.State("A").Clip(nullptr); }, "plays no clip"},
      {"empty clip",
       [](StateGraphBuilder& b) {
         // A clip of length 0 can be constructed; it is refused once a state is to play it.
         b.State("A").Clip(std::make_shared<engine::AnimationClip>("Still", 0.0f));
       },
       "clip \"Still\" has no positive length"},
      {"negative exit time",
       [](StateGraphBuilder& b) { b.State("A"), b.Transition("A", "A").ExitTime(-0.5f); },
       "exit time must be 0 or more"},
      {"self flag on a state's own transition",
       [](StateGraphBuilder& b) { b.State("A"), b.Transition("A", "A").ExitTime(1).CanTransitionToSelf(); },
       "only any-state transitions"},
  };
  for (const auto& c : cases) {
    StateGraphBuilder b;
    // This runs outside the try block, so the describing calls must accept the fault without
    // throwing. The refusal has to come from Build, when the whole graph is known and names may
    // have been declared in any order.
    c.build(b);
    try {
      b.Build();
      // Reached only if Build returned. An exception of another type is not caught here and fails
      // the test through GoogleTest.
      ADD_FAILURE() << c.what << ": built";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
    }
  }
}

}  // namespace
