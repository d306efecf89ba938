/*
 * Runs state machines whose states play animation clips and checks what reaches the scene. A clip
 * carries curves, each bound to a child path and a setter, and named events at fixed times. As the
 * state's time advances with each runtime step, the curves write to the transforms and the crossed
 * events go to the receivers on the machine's object. A last test fixes where events fall among
 * the state's hooks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/StateMachine.h"
#include "tests/engine/anim/AnimTestSupport.h"

namespace {

using engine::AnimationClip;
using engine::AnimationCurve;
using engine::SceneObject;
using engine::StateGraphBuilder;
using Strings = std::vector<std::string>;

/// Writes the events it receives, tagged with its own tag.
class EventLog : public engine::Component, public engine::AnimationEventReceiver {
 public:
  // The list is held by reference and not copied, so it has to outlive the component's last event.
  EventLog(std::vector<std::string>& out, std::string tag) : out_(out), tag_(std::move(tag)) {}
  void OnAnimationEvent(const std::string& name) override { out_.push_back(tag_ + name); }

 private:
  std::vector<std::string>& out_;
  std::string tag_;
};

class StateClipTest : public anim_test::MachineFixture {
 protected:
  /// One-second clip moving the child "Body/Arm" from x 0 to 10 and scaling the object itself to 2.
  std::shared_ptr<AnimationClip> MoveClip(bool loop) {
    auto clip = std::make_shared<AnimationClip>("Move", 1.0f, loop);
    // The path is resolved from the machine's object down through child names, and the setter gets
    // the object found there with the curve's value.
    clip->AddCurve("Body/Arm", AnimationCurve::Linear(0, 0, 1, 10), [](SceneObject& o, float v) {
      o.transform.SetLocalPosition({v, 0, 0});
    });
    // An empty path binds the curve to the machine's object itself.
    clip->AddCurve("", AnimationCurve::Linear(0, 1, 1, 2),
                   [](SceneObject& o, float v) { o.transform.SetLocalScale(glm::vec3(v)); });
    // The setter fails the test if it is ever called, so an unresolved path has to be passed over
    // without a call.
    clip->AddCurve("Missing", AnimationCurve::Linear(0, 0, 1, 1),
                   [](SceneObject&, float) { ADD_FAILURE() << "a binding to a missing child is skipped"; });
    return clip;
  }
};

TEST_F(StateClipTest, CurvesDriveAChildAndTheObjectAtTheStateTime) {
  struct Case {
    const char* what;
    bool loop;
    float speed;
    std::vector<float> armX;  // after each frame of 0.25 s
  };
  // The first frame only enters the state, so each list starts at 0. In the looping row the fifth
  // frame reaches the end of the clip, which counts as the start of the next pass, so the arm is
  // at 0 and not at 10.
  const Case cases[] = {
      {"non-looping clamps at its end", false, 1, {0, 2.5f, 5, 7.5f, 10, 10, 10}},
      {"looping wraps", true, 1, {0, 2.5f, 5, 7.5f, 0, 2.5f, 5}},
      {"speed plays it faster", false, 2, {0, 5, 10, 10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto& unit = rt.CreateObject(c.what);
    auto& arm = unit.AddChild("Body").AddChild("Arm");
    StateGraphBuilder b;
    b.State("Move").Clip(MoveClip(c.loop)).Speed(c.speed);
    auto& m = Attach(b.Build(), &unit);
    // This is the clip's own length, so it stays 1 in the row that plays at speed 2.
    EXPECT_FLOAT_EQ(m.CurrentStateInfo().motionLength, 1);
    EXPECT_EQ(m.CurrentStateInfo().loop, c.loop) << "the state takes the clip's loop flag";
    for (std::size_t frame = 0; frame < c.armX.size(); ++frame) {
      rt.Step(0.25f);
      EXPECT_FLOAT_EQ(arm.transform.LocalPosition().x, c.armX[frame]) << "frame " << frame + 1;
      // The scale curve runs from 1 to 2 while the arm runs from 0 to 10, so an arm at 7.5 goes
      // with a scale of 1.75.
      EXPECT_FLOAT_EQ(unit.transform.LocalScale().x, 1 + c.armX[frame] / 10) << "frame " << frame + 1;
    }
    rt.Destroy(&unit);
  }
}

TEST_F(StateClipTest, EventsFireOncePerCrossingOnEveryReceiverOfTheObject) {
  struct Case {
    const char* what;
    bool loop;
    std::vector<float> frames;  // frame times; the first frame enters the state
    Strings events;
  };
  // In the long-frame row the 1.5 s step runs from 0 to 1.5 and crosses mid at 0.5, end at 1,
  // start again at 1 and mid again at 1.5. Entering the state fires start, and the frames of no
  // length after it must not fire it again.
  const Case cases[] = {
      {"non-looping: each once",
       false,
       {0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f},
       {"start", "mid", "end"}},
      {"looping: again every loop",
       true,
       {0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f},
       {"start", "mid", "end", "start", "mid", "end", "start"}},
      {"one long frame over a loop end", true, {0.25f, 1.5f}, {"start", "mid", "end", "start", "mid"}},
      {"no time, no events", true, {0.25f, 0, 0}, {"start"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto clip = std::make_shared<AnimationClip>("Blink", 1.0f, c.loop);
    // The events are added out of order but expected in order of time. The one at 1.5 lies past
    // the clip's end and must stay silent, even in the rows whose state time gets that far.
    clip->AddEvent(1, "end").AddEvent(0, "start").AddEvent(0.5f, "mid").AddEvent(1.5f, "never");
    StateGraphBuilder b;
    b.State("Blink").Clip(clip);
    auto& unit = rt.CreateObject(c.what);
    Strings first, second, child;
    unit.AddComponent<EventLog>(first, "");
    unit.AddComponent<EventLog>(second, "");
    unit.AddChild("Child").AddComponent<EventLog>(child, "");
    Attach(b.Build(), &unit);
    for (float dt : c.frames) rt.Step(dt);
    EXPECT_EQ(first, c.events);
    EXPECT_EQ(second, c.events);
    EXPECT_TRUE(child.empty()) << "receivers on children are not called";
    rt.Destroy(&unit);
  }
}

TEST_F(StateClipTest, EventsOfAnEnteredStateFireAfterItsEnterHooks) {
  auto clip = std::make_shared<AnimationClip>("Pop", 0.5f);
  clip->AddEvent(0, "pop");
  // The receiver writes to the same list as the probes, which makes the order of events and hooks
  // visible.
  object.AddComponent<EventLog>(log, "event ");
  StateGraphBuilder b;
  b.Trigger("Go");
  b.State("Idle").Behaviour<anim_test::Probe>(Recording());
  b.State("Pop").Clip(clip).Behaviour<anim_test::Probe>(Recording());
  b.Transition("Idle", "Pop").IfTrigger("Go");
  auto& m = Attach(b.Build());
  EXPECT_FLOAT_EQ(m.CurrentStateInfo().motionLength, 1) << "a state without a clip lasts one second";
  m.SetTrigger("Go");
  // One step does it all: Idle is entered and left at once by the waiting trigger, so it never
  // gets an update, and the event at time 0 falls between Pop's enter and its first update.
  rt.Step(0.25f);
  EXPECT_FLOAT_EQ(m.CurrentStateInfo().motionLength, 0.5f) << "the clip's length is the state's";
  EXPECT_EQ(log, (Strings{"Idle.enter", "Idle.exit", "Pop.enter", "event pop", "Pop.update"}));
}

}  // namespace
