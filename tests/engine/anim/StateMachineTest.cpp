/*
 * Drives state machines frame by frame and checks which state they reach, which hooks run and in
 * what order. Each test describes a graph with the builder, attaches a machine for it to an
 * object, sets parameters and steps the runtime. The first step enters the default state without
 * advancing its time, so n frames of a quarter second give n - 1 advances. Probe behaviours write
 * their hooks to the fixture's shared log, which tests clear before the part they want to see. The
 * later tests cover misuse, exceptions and hooks that remove their own machine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <stdexcept>

#include "engine/Log.h"
#include "engine/anim/StateMachine.h"
#include "support/LogGuard.h"
#include "tests/engine/anim/AnimTestSupport.h"

namespace {

using anim_test::MachineFixture;
using anim_test::Probe;
using engine::StateGraphBuilder;
using engine::StateMachine;
using Strings = std::vector<std::string>;

class StateMachineTest : public MachineFixture {};

TEST_F(StateMachineTest, HooksRunEnterFirstThenUpdateAndExitBeforeTheNextEnter) {
  StateGraphBuilder b;
  b.State("A").Behaviour<Probe>(Recording(true));
  b.State("B").Behaviour<Probe>(Recording(true));
  b.Transition("A", "B").ExitTime(0.5f);
  Attach(b.Build());

  // Frames 1 and 2 update A at 0 and 0.25. Frame 3 reaches 0.5, so A exits without another update
  // and B is entered and updated at 0 in that same frame. Frame 4 brings B to 0.25.
  Frames(4);
  EXPECT_EQ(log, (Strings{"A.enter@0.00", "A.update@0.00", "A.update@0.25", "A.exit@0.50", "B.enter@0.00",
                          "B.update@0.00", "B.update@0.25"}));
}

TEST_F(StateMachineTest, TriggersFireOneTransitionAndWaitUntilConsumedOrReset) {
  StateGraphBuilder b;
  b.Trigger("Go").Trigger("Later").Trigger("Guarded").Bool("Armed");
  for (const char* s : {"A", "B", "C", "D", "E"}) b.State(s);
  b.Transition("A", "B").IfTrigger("Go");
  b.Transition("B", "C").IfTrigger("Go");  // would chain on if the first transition left "Go" set
  b.Transition("C", "D").IfTrigger("Later");
  b.Transition("A", "E").IfTrigger("Guarded").IfTrue("Armed");
  auto graph = b.Build();

  using Action = std::function<void(StateMachine&)>;
  // The name is captured as a pointer, which is fine for the string literals passed here since
  // they live as long as the program.
  auto set = [](const char* t) { return Action([t](StateMachine& m) { m.SetTrigger(t); }); };
  Action none = [](StateMachine&) {};
  struct Case {
    const char* what;
    std::vector<Action> frames;  // an action before each frame
    const char* state;
    Strings stillSet;
  };
  // Several transitions may fire in one step, as long as each finds its own condition met. In the
  // waiting-trigger row, frame 2 goes from A to B, and in frame 3 the second "Go" leads to C,
  // where the "Later" set before frame 1 leads straight on to D. A trigger is used up only when
  // its transition fires, so "Guarded" stays set while "Armed" is false.
  const Case cases[] = {
      {"one trigger fires one transition", {set("Go"), none, none}, "B", {}},
      {"setting it twice is still one",
       {[](StateMachine& m) { m.SetTrigger("Go"), m.SetTrigger("Go"); }},
       "B",
       {}},
      {"no matching transition: it stays set", {set("Later"), none, none}, "A", {"Later"}},
      {"a waiting trigger fires once its state is reached", {set("Later"), set("Go"), set("Go")}, "D", {}},
      {"reset before the step", {[](StateMachine& m) { m.SetTrigger("Go"), m.ResetTrigger("Go"); }}, "A", {}},
      {"it waits for the transition's other condition",
       {set("Guarded"), none, [](StateMachine& m) { m.SetBool("Armed", true); }},
       "E",
       {}},
      {"held back by the other condition, still set", {set("Guarded"), none}, "A", {"Guarded"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto& holder = rt.CreateObject(c.what);
    // The rows share one built graph, but each gets a new machine, so triggers left set in one row
    // cannot reach the next.
    auto& m = Attach(graph, &holder);
    for (const auto& action : c.frames) {
      action(m);
      rt.Step(0.25f);
    }
    EXPECT_TRUE(m.IsInState(c.state)) << "in " << m.CurrentStateInfo().name;
    for (const char* t : {"Go", "Later", "Guarded"}) {
      // The list holds std::string, so the search compares text and not pointers.
      bool expected = std::find(c.stillSet.begin(), c.stillSet.end(), t) != c.stillSet.end();
      EXPECT_EQ(m.IsTriggerSet(t), expected) << t;
    }
    rt.Destroy(&holder);
  }
}

TEST_F(StateMachineTest, ConditionsCompareStrictlyAndNeedAllToHold) {
  using Make = std::function<void(StateGraphBuilder::TransitionBuilder)>;
  using Set = std::function<void(StateMachine&)>;
  struct Case {
    const char* what;
    Make condition;
    Set set;
    bool fires;
  };
  // The threshold 0.5 is exact in binary, so the "at" rows test real equality and not rounding.
  // Rows that set nothing rely on the parameters' initial values of false and 0: "On" then counts
  // as false and N differs from 4. In the last row N is still 0, so "On" alone must not fire the
  // transition.
  const Case cases[] = {
      {"bool true", [](auto t) { t.IfTrue("On"); }, [](StateMachine& m) { m.SetBool("On", true); }, true},
      {"bool true, unset", [](auto t) { t.IfTrue("On"); }, [](StateMachine&) {}, false},
      {"bool false", [](auto t) { t.IfFalse("On"); }, [](StateMachine&) {}, true},
      {"float above", [](auto t) { t.IfGreater("F", 0.5); }, [](StateMachine& m) { m.SetFloat("F", 0.51f); },
       true},
      {"float at is not above", [](auto t) { t.IfGreater("F", 0.5); },
       [](StateMachine& m) { m.SetFloat("F", 0.5f); }, false},
      {"float below", [](auto t) { t.IfLess("F", 0.5); }, [](StateMachine& m) { m.SetFloat("F", 0.49f); },
       true},
      {"float at is not below", [](auto t) { t.IfLess("F", 0.5); },
       [](StateMachine& m) { m.SetFloat("F", 0.5f); }, false},
      {"int above", [](auto t) { t.IfGreater("N", 2); }, [](StateMachine& m) { m.SetInteger("N", 3); }, true},
      {"int at is not above", [](auto t) { t.IfGreater("N", 2); },
       [](StateMachine& m) { m.SetInteger("N", 2); }, false},
      {"int below a fraction", [](auto t) { t.IfLess("N", 2.5); },
       [](StateMachine& m) { m.SetInteger("N", 2); }, true},
      {"int equal", [](auto t) { t.IfEqual("N", 4); }, [](StateMachine& m) { m.SetInteger("N", 4); }, true},
      {"int not equal, but equal", [](auto t) { t.IfNotEqual("N", 4); },
       [](StateMachine& m) { m.SetInteger("N", 4); }, false},
      {"int not equal", [](auto t) { t.IfNotEqual("N", 4); }, [](StateMachine&) {}, true},
      {"all must hold", [](auto t) { t.IfTrue("On").IfEqual("N", 1); },
       [](StateMachine& m) { m.SetBool("On", true); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StateGraphBuilder b;
    b.Bool("On").Float("F").Int("N");
    b.State("A");
    b.State("B");
    // The condition has to be added before Build, which refuses a transition that has neither a
    // condition nor an exit time.
    c.condition(b.Transition("A", "B"));
    auto& holder = rt.CreateObject(c.what);
    auto& m = Attach(b.Build(), &holder);
    c.set(m);
    rt.Step(0.25f);
    EXPECT_EQ(m.IsInState("B"), c.fires);
    rt.Destroy(&holder);
  }
}

TEST_F(StateMachineTest, ExitTimeFiresWhenReachedAndOnLoopsOncePerLoop) {
  struct Case {
    const char* what;
    bool loop;
    float exitTime;
    int goBeforeFrame;  // frame (1-based) before which the bool "Go" is set; 0 when the transition needs none
    int leavesAtFrame;  // each frame advances 0.25 of the state's one-second motion, none on the first
  };
  // A state that does not loop may leave in any frame after its exit time, while a looping one
  // gets a chance only when it crosses that point. With exit time 0.5 the point is crossed in
  // frame 3; a condition set before frame 4 is too late and waits for the crossing at 1.5, in
  // frame 7. An exit time of 1.5 counts from entry and is first reached in frame 7 too.
  const Case cases[] = {
      {"end of the motion", false, 1, 0, 5},
      {"exit time 0 leaves on entry", false, 0, 0, 1},
      {"condition arriving after the exit time", false, 0.5f, 5, 5},
      {"condition arriving before the exit time", false, 0.5f, 2, 3},
      {"loop, once in the first pass", true, 0.5f, 0, 3},
      {"loop, condition after the point waits for the next loop", true, 0.5f, 4, 7},
      {"loop, exit time 0 waits for the next loop's start", true, 0, 3, 5},
      {"loop, exit time 0 without conditions leaves on entry", true, 0, 0, 1},
      {"loop, exit time past 1 counts loops", true, 1.5f, 0, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StateGraphBuilder b;
    b.Bool("Go");
    b.State("A").Length(1).Loop(c.loop);
    b.State("B");
    // The transition builder is kept so that the condition can be added to the same transition
    // below.
    auto t = b.Transition("A", "B").ExitTime(c.exitTime);
    if (c.goBeforeFrame > 0) t.IfTrue("Go");
    auto& holder = rt.CreateObject(c.what);
    auto& m = Attach(b.Build(), &holder);
    int leftAt = 0;
    // Stops at the first frame that ends in B. If the machine never leaves A within 10 frames,
    // leftAt stays 0, which matches no row.
    for (int frame = 1; frame <= 10 && !leftAt; ++frame) {
      if (frame == c.goBeforeFrame) m.SetBool("Go", true);
      rt.Step(0.25f);
      if (m.IsInState("B")) leftAt = frame;
    }
    EXPECT_EQ(leftAt, c.leavesAtFrame);
    rt.Destroy(&holder);
  }
}

TEST_F(StateMachineTest, SpeedAndSpeedParameterScaleNormalisedTimeAndLength) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    float length;
    float speed;
    float parameter;  // value of the state's speed parameter
    bool loop;
    float normalizedTime;  // after four advances of 0.25 s
    float effectiveSpeed;
    float duration;
  };
  // The effective speed is the state's speed times its parameter, and the duration is the length
  // divided by it: 1 / 1.25 = 0.8 in the looping row. A negative or NaN product counts as speed 0,
  // which makes the duration infinite. With an infinite parameter the time must end as infinity,
  // so an advance of 0 must not be multiplied by it, because that would give NaN.
  const Case cases[] = {
      {"plain", 2, 1, 1, false, 0.5f, 1, 2},
      {"speed times parameter", 1, 2, 0.5f, false, 1, 1, 1},
      {"past the end of a non-looping state", 1, 1, 4, false, 4, 4, 0.25f},
      {"loops keep counting", 1, 1, 1.25f, true, 1.25f, 1.25f, 0.8f},
      {"negative parameter holds still", 1, 1, -1, false, 0, 0, inf},
      {"NaN parameter holds still", 1, 1, std::nanf(""), false, 0, 0, inf},
      {"zero speed", 1, 0, 1, false, 0, 0, inf},
      {"infinite parameter plays through", 1, 1, inf, false, inf, inf, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StateGraphBuilder b;
    b.Float("Mul", 1);
    b.State("A").Length(c.length).Speed(c.speed).SpeedParameter("Mul").Loop(c.loop);
    auto& holder = rt.CreateObject(c.what);
    auto& m = Attach(b.Build(), &holder);
    m.SetFloat("Mul", c.parameter);
    // Five steps give the four advances the table counts on.
    for (int i = 0; i < 5; ++i) rt.Step(0.25f);
    auto info = m.CurrentStateInfo();
    EXPECT_EQ(info.name, "A");
    EXPECT_FLOAT_EQ(info.normalizedTime, c.normalizedTime);
    EXPECT_FLOAT_EQ(info.speed, c.effectiveSpeed);
    EXPECT_FLOAT_EQ(info.length, c.duration);
    // Unlike the duration, the motion length ignores speed.
    EXPECT_FLOAT_EQ(info.motionLength, c.length);
    EXPECT_EQ(info.loop, c.loop);
    rt.Destroy(&holder);
  }
}

TEST_F(StateMachineTest, TimedStateLastsTheReciprocalOfItsSpeedParameterAndFollowsItsChanges) {
  StateGraphBuilder b;
  b.Float("GameSpeed", 1);
  b.State("Game").SpeedParameter("GameSpeed");
  b.State("Over");
  b.Transition("Game", "Over").ExitTime(1);
  auto& m = Attach(b.Build());
  // The state has the default length of one second, so at speed 1/8 it lasts 8 s.
  m.SetFloat("GameSpeed", 1.0f / 8);

  Frames(1);
  EXPECT_FLOAT_EQ(m.CurrentStateInfo().length, 8);
  // The time already played is kept when the speed changes. After 4 s at 1/8 it is 0.5, and from
  // then on each frame adds 0.25 / 4 = 0.0625: seven frames reach 0.9375 and the eighth reaches 1.
  Frames(16);  // 4 s at 1/8
  EXPECT_FLOAT_EQ(m.CurrentStateInfo().normalizedTime, 0.5f);
  m.SetFloat("GameSpeed", 1.0f / 4);  // the rest now takes 2 s
  Frames(7);
  EXPECT_TRUE(m.IsInState("Game"));
  Frames(1);
  EXPECT_TRUE(m.IsInState("Over"));
}

TEST_F(StateMachineTest, AnyStateTransitionsComeFirstAndReenterOnlyWhenAllowed) {
  StateGraphBuilder b;
  b.Trigger("Hit").Trigger("Again").Bool("Home");
  b.State("A").Behaviour<Probe>(Recording());
  b.State("B").Behaviour<Probe>(Recording());
  b.State("C").Behaviour<Probe>(Recording());
  // Declared before the any-state transitions on purpose of the check below: with "Hit" set both
  // could fire from A, so declaration order alone would pick this one.
  b.Transition("A", "B").IfTrigger("Hit");
  b.AnyStateTransition("C").IfTrigger("Hit");
  b.AnyStateTransition("C").IfTrigger("Again").CanTransitionToSelf();
  b.AnyStateTransition("A").IfTrue("Home");
  auto& m = Attach(b.Build());

  Frames(1);
  m.SetTrigger("Hit");
  Frames(1);
  EXPECT_TRUE(m.IsInState("C")) << "the any-state transition wins over A's own";
  // The machine is already in C and this any-state transition lacks the self flag, so it cannot
  // fire. Since nothing uses up the trigger, it is still set afterwards.
  m.SetTrigger("Hit");
  log.clear();
  Frames(1);
  EXPECT_EQ(log, (Strings{"C.update"})) << "no re-entry into the current state";
  EXPECT_TRUE(m.IsTriggerSet("Hit"));
  // A "Hit" left waiting would fire as soon as "Home" brings the machine back to A, and would
  // spoil the last check.
  m.ResetTrigger("Hit");
  m.SetTrigger("Again");
  log.clear();
  Frames(1);
  EXPECT_EQ(log, (Strings{"C.exit", "C.enter", "C.update"}));
  m.SetBool("Home", true);
  log.clear();
  // The first frame goes from C to A and the second only updates A, although "Home" is still true.
  Frames(2);
  EXPECT_EQ(log, (Strings{"C.exit", "A.enter", "A.update", "A.update"})) << "a held bool does not restart A";
}

TEST_F(StateMachineTest, AtTimeScaleZeroUnscaledMachinesRunAndScaledOnesOnlyTakeConditions) {
  StateGraphBuilder b;
  b.Trigger("Exit");
  b.State("Wait");
  b.State("Done");
  b.State("Left");
  b.Transition("Wait", "Done").ExitTime(1);
  b.Transition("Wait", "Left").IfTrigger("Exit");
  auto graph = b.Build();
  auto& scaled = Attach(graph);
  auto& unscaled = Attach(graph, &rt.CreateObject("Menu"));
  // The mode is set after attaching but before the first step, so the machine runs unscaled from
  // its entry on.
  unscaled.updateMode = StateMachine::UpdateMode::Unscaled;

  rt.time.timeScale = 0;
  // Five frames would do for the exit time of 1: one to enter and four quarters of a second. The
  // scaled machine is stepped as well, but its time advances by 0.
  Frames(8);
  EXPECT_TRUE(unscaled.IsInState("Done"));
  EXPECT_TRUE(scaled.IsInState("Wait"));
  EXPECT_EQ(scaled.CurrentStateInfo().normalizedTime, 0);
  // A transition that depends on a condition alone needs no time to pass, so it fires even while
  // the clock stands still.
  scaled.SetTrigger("Exit");
  Frames(1);
  EXPECT_TRUE(scaled.IsInState("Left"));
}

TEST_F(StateMachineTest, ReactivationRestartsAtTheDefaultStateKeepingParameters) {
  struct Case {
    const char* what;
    std::function<void(engine::SceneObject&, StateMachine&, bool)> setLive;
  };
  // The three ways to take a machine out of play must look the same to it: switching off its
  // object, its object's parent or only the component.
  const Case cases[] = {
      {"object", [](engine::SceneObject& o, StateMachine&, bool on) { o.SetActive(on); }},
      {"parent", [](engine::SceneObject& o, StateMachine&, bool on) { o.Parent()->SetActive(on); }},
      {"component", [](engine::SceneObject&, StateMachine& m, bool on) { m.SetEnabled(on); }},
  };
  StateGraphBuilder b;
  b.Trigger("Go").Bool("Keep");
  b.State("A").Behaviour<Probe>(Recording());
  b.State("B").Behaviour<Probe>(Recording());
  b.Transition("A", "B").IfTrigger("Go");
  auto graph = b.Build();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto& parent = rt.CreateObject("Parent");
    auto& child = parent.AddChild("Child");
    auto& m = Attach(graph, &child);
    // The trigger is used up on the way to B, so after the restart the machine stays in A. The
    // bool is there to show that parameters survive.
    m.SetTrigger("Go");
    m.SetBool("Keep", true);
    Frames(2);
    ASSERT_TRUE(m.IsInState("B"));
    log.clear();
    c.setLive(child, m, false);
    Frames(2);
    EXPECT_TRUE(log.empty()) << "no exit hook and no steps while not live";
    c.setLive(child, m, true);
    Frames(1);
    // A is entered afresh, and B gets no exit hook even now.
    EXPECT_EQ(log, (Strings{"A.enter", "A.update"}));
    EXPECT_TRUE(m.GetBool("Keep"));
    rt.Destroy(&parent);
    // The rows write to one log, so this step and the clear keep whatever the destroyed machine
    // may still record out of the next row.
    Frames(1);
    log.clear();
  }
}

TEST_F(StateMachineTest, PlayJumpsAtTheNextStep) {
  StateGraphBuilder b;
  b.State("A").Behaviour<Probe>(Recording());
  b.State("B").Behaviour<Probe>(Recording());
  b.State("C").Behaviour<Probe>(Recording());
  // With exit time 0, C is left again in the step that enters it.
  b.Transition("C", "B").ExitTime(0);
  auto& first = Attach(b.Build());
  // Called before the machine has entered any state, so the request replaces the default state at
  // the first step.
  first.Play("B");
  Frames(1);
  EXPECT_EQ(log, (Strings{"B.enter", "B.update"}))
      << "played before the first step: the default never enters";

  log.clear();
  first.Play("C");
  // Play only records the request; the state changes during the next step, so the machine still
  // reports B here.
  EXPECT_TRUE(first.IsInState("B"));
  Frames(1);
  // One step holds the jump to C and the exit-time transition back to B. C is entered and left but
  // never updated.
  EXPECT_EQ(log, (Strings{"B.exit", "C.enter", "C.exit", "B.enter", "B.update"}));

  first.Play("Nowhere");  // warned about, nothing changes
  log.clear();
  Frames(1);
  EXPECT_EQ(log, (Strings{"B.update"}));
}

TEST_F(StateMachineTest, ParametersAreTypedAndStartAtTheirInitialValues) {
  StateGraphBuilder b;
  b.Trigger("T").Bool("On", true).Float("Speed", 1.5f).Int("Count", 3);
  b.State("A");
  auto& m = Attach(b.Build());
  // Started before the first access, so the last check shows that accessors of the matching kind
  // log nothing, and that asking HasParameter for a missing name is no misuse.
  engine::LogCapture capture;

  EXPECT_TRUE(m.GetBool("On"));
  EXPECT_EQ(m.GetFloat("Speed"), 1.5f);
  EXPECT_EQ(m.GetInteger("Count"), 3);
  EXPECT_FALSE(m.IsTriggerSet("T"));
  m.SetBool("On", false);
  m.SetFloat("Speed", -2);
  m.SetInteger("Count", 7);
  m.SetTrigger("T");
  EXPECT_FALSE(m.GetBool("On"));
  EXPECT_EQ(m.GetFloat("Speed"), -2);
  EXPECT_EQ(m.GetInteger("Count"), 7);
  EXPECT_TRUE(m.IsTriggerSet("T"));
  EXPECT_TRUE(m.HasParameter("Count"));
  EXPECT_FALSE(m.HasParameter("Missing"));
  EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(StateMachineTest, AnUnknownOrMistypedParameterStopsADebugBuild) {
  StateGraphBuilder b;
  b.Trigger("T").Bool("On").Int("Count");
  b.State("A");
  auto& m = Attach(b.Build());
  struct Case {
    const char* what;
    std::function<void()> act;
    const char* message;
  };
  // The messages are matched as regular expressions, where a dot stands for any one character. The
  // first row also shows that names are case-sensitive: "t" is not "T".
  const Case cases[] = {
      {"a typo", [&] { m.SetTrigger("t"); },
       "no parameter \"t\" in its graph .it has: T, On, Count.; use the name its graph's builder declares"},
      {"a getter of a missing one", [&] { (void)m.GetBool("Missing"); }, "no parameter \"Missing\""},
      {"the wrong kind", [&] { m.SetFloat("Count", 1); },
       "parameter \"Count\" is of kind Int, not Float; use the Int accessors"},
      {"a trigger read as a bool", [&] { (void)m.GetBool("T"); }, "is of kind Trigger, not Bool"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // In a debug build the call runs in a child process that has to die with this message. In a
    // release build GoogleTest simply executes it in place, so there the call has to return.
    EXPECT_DEBUG_DEATH(c.act(), c.message);
  }
  // This machine is added without a graph, so there are no parameters to look the name up in.
  StateMachine& bare = rt.CreateObject("Bare").AddComponent<StateMachine>();
  EXPECT_DEBUG_DEATH(bare.SetBool("On", true), "before the machine has a graph; give it its graph first");
}

/// Counts its updates in its own field and publishes the count under its object's name.
class Counter : public engine::StateBehaviour {
 public:
  int step = 1;
  int count = 0;
  // Points to a map owned by the test. It must be set by the configuring function before the first
  // update, which writes through it unchecked.
  std::map<std::string, int>* totals = nullptr;
  void OnStateUpdate(StateMachine& m, const engine::StateInfo&) override {
    count += step;
    (*totals)[m.Object().name] = count;
  }
};

TEST_F(StateMachineTest, EachMachineHasItsOwnConfiguredBehaviours) {
  std::map<std::string, int> totals;
  StateGraphBuilder b;
  // The configuring function is applied to each machine's own Counter. A single Counter shared by
  // both running machines would reach 30 after three frames, not 15.
  b.State("A").Behaviour<Counter>([&](Counter& c) {
    c.step = 5;
    c.totals = &totals;
  });
  auto graph = b.Build();
  Attach(graph);
  Attach(graph, &rt.CreateObject("Other"));
  auto& asleep = rt.CreateObject("Asleep");
  Attach(graph, &asleep);
  // Switched off before the first step, so it never updates and has no entry in the map at all.
  asleep.SetActive(false);

  Frames(3);
  EXPECT_EQ(totals, (std::map<std::string, int>{{"Unit", 15}, {"Other", 15}}));
}

class Thrower : public engine::StateBehaviour {
 public:
  void OnStateEnter(StateMachine&, const engine::StateInfo&) override { throw std::runtime_error("boom"); }
};

TEST_F(StateMachineTest, AnExceptionInAHookIsLoggedAndTheStepGoesOn) {
  // The message leads from the object through the component to the hook, the behaviour's type and
  // the state, so that a log line alone is enough to find the culprit.
  testing_support::ExpectLogError("Unit / StateMachine / OnStateEnter of Thrower in state A: boom");
  StateGraphBuilder b;
  // The probe comes after the thrower in the same state, so its "A.enter" shows that the remaining
  // behaviours still get their hook.
  b.State("A").Behaviour<Thrower>().Behaviour<Probe>(Recording());
  b.State("B").Behaviour<Probe>(Recording());
  b.Transition("A", "B").ExitTime(0.25f);
  Attach(b.Build());
  // Frame 1 enters A despite the exception, and frame 2 reaches 0.25, where the transition to B
  // fires as usual.
  Frames(2);
  EXPECT_EQ(log, (Strings{"A.enter", "A.update", "A.exit", "B.enter", "B.update"}));
}

/// Runs an action from a hook, to see what the machine does when its object goes away under it.
class Saboteur : public engine::StateBehaviour {
 public:
  // Has to be set before the state is entered, since calling an empty std::function throws.
  std::function<void(StateMachine&)> onEnter;
  void OnStateEnter(StateMachine& m, const engine::StateInfo&) override { onEnter(m); }
};

TEST_F(StateMachineTest, AHookThatDeactivatesOrFreesItsMachineEndsTheStep) {
  using Act = std::function<void(StateMachine&)>;
  struct Case {
    const char* what;
    Act act;
  };
  // In the third row the machine is enabled again by the time the hook returns, so looking at its
  // enabled state afterwards is not enough to notice that the step must end. In the last row the
  // machine's object is destroyed while its own hook is still running.
  const Case cases[] = {
      {"deactivates the object", [](StateMachine& m) { m.Object().SetActive(false); }},
      {"disables the machine", [](StateMachine& m) { m.SetEnabled(false); }},
      {"disables and enables it again", [](StateMachine& m) { m.SetEnabled(false), m.SetEnabled(true); }},
      {"destroys its object", [](StateMachine& m) { m.Rt().Destroy(&m.Object()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StateGraphBuilder b;
    // The saboteur is declared first so that its hook runs before the probe's. Anything in the log
    // then means that the step went on after the machine was stopped.
    b.State("A").Behaviour<Saboteur>([&](Saboteur& s) { s.onEnter = c.act; }).Behaviour<Probe>(Recording());
    auto graph = b.Build();
    // The graph is captured by value, so the scene's setup function keeps its own reference to it.
    // Each row registers the name again with its own graph.
    rt.scenes.Register("Level",
                       [this, graph](engine::Scene& scene) { Attach(graph, &scene.CreateRoot("Doomed")); });
    rt.scenes.LoadImmediately("Level", engine::LoadMode::Additive);
    // Cleared after loading, so that only hooks from the step below are counted.
    log.clear();
    Frames(1);
    EXPECT_TRUE(log.empty()) << "the next behaviour's hook did not run";
    // The scene is looked up again and not assumed to exist. Unloading it removes a machine that
    // survived its row, such as the re-enabled one, before the next row loads the same name.
    if (auto* level = rt.scenes.GetSceneByName("Level")) rt.scenes.Unload(*level);
  }
}

}  // namespace
