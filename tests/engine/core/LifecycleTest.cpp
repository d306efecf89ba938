#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/Log.h"
#include "engine/core/Runtime.h"
#include "support/LogGuard.h"

using engine::Runtime;
using engine::SceneObject;
using Strings = std::vector<std::string>;

namespace {
constexpr float kFrame = 1.0f / 60;

class LifecycleTest : public ::testing::Test {
 protected:
  HookLog log;  // outlives the runtime, whose teardown still writes to it
  Runtime rt;
};

TEST_F(LifecycleTest, HooksRunInTheDocumentedOrder) {
  SceneObject& a = rt.CreateObject("a");
  a.AddComponent<Probe>(log);
  EXPECT_EQ(log.Take(), (Strings{"a:created", "a:enabled"}));
  rt.Step(kFrame);
  EXPECT_EQ(log.Take(), (Strings{"a:start", "a:update", "a:late"}));
  rt.Step(kFrame);
  EXPECT_EQ(log.Take(), (Strings{"a:update", "a:late"}));
  rt.Destroy(&a);
  EXPECT_TRUE(log.Take().empty()) << "destruction waits for the end of the frame";
  rt.Step(kFrame);
  EXPECT_EQ(log.Take(), (Strings{"a:disabled", "a:destroyed"}));
}

TEST_F(LifecycleTest, InactiveObjectIsCreatedOnItsFirstActivation) {
  SceneObject& parent = rt.CreateObject("parent");
  parent.SetActive(false);
  SceneObject& child = parent.AddChild("child");
  child.AddComponent<Probe>(log);
  rt.Step(kFrame);
  EXPECT_TRUE(log.Take().empty());
  parent.SetActive(true);
  EXPECT_EQ(log.Take(), (Strings{"child:created", "child:enabled"}));
  parent.SetActive(false);
  parent.SetActive(true);
  EXPECT_EQ(log.Take(), (Strings{"child:disabled", "child:enabled"})) << "created runs only once";
}

TEST_F(LifecycleTest, ComponentsOfDifferentObjectsUpdateInTheOrderTheyWereCreated) {
  // As the play's touch tracker (made first) updates before the lanes that read it.
  SceneObject& input = rt.CreateObject("input");
  input.AddComponent<Probe>(log);
  SceneObject& waiting = rt.CreateObject("waiting");
  waiting.SetActive(false);
  waiting.AddComponent<Probe>(log);  // created only at its first activation, below
  SceneObject& lane = rt.CreateObject("lane");
  lane.AddComponent<Probe>(log);
  SceneObject& late = input.AddChild("late");  // under the first object, but made last
  late.AddComponent<Probe>(log);
  rt.Step(kFrame);
  waiting.SetActive(true);
  rt.Step(kFrame);
  log.Take();
  const Strings order{"input:update", "lane:update", "late:update", "waiting:update",
                      "input:late",   "lane:late",   "late:late",   "waiting:late"};
  rt.Step(kFrame);
  EXPECT_EQ(log.Take(), order);
  // Tree order, sibling order, re-parenting and re-enabling leave it as it is.
  input.SetParent(&lane);
  input.SetAsFirstSibling();
  lane.SetAsLastSibling();
  input.GetComponent<Probe>()->SetEnabled(false);
  input.GetComponent<Probe>()->SetEnabled(true);
  waiting.SetActive(false);
  waiting.SetActive(true);
  log.Take();
  rt.Step(kFrame);
  EXPECT_EQ(log.Take(), order);
}

class Spawner : public engine::Component {
 public:
  explicit Spawner(HookLog& log) : log_(log) {}
  void Update() override {
    if (!spawned_) Object().AddChild("late").AddComponent<Probe>(log_);
    spawned_ = true;
  }

 private:
  HookLog& log_;
  bool spawned_ = false;
};

TEST_F(LifecycleTest, ComponentAddedDuringAFrameStartsBeforeItsFirstUpdate) {
  rt.CreateObject("spawner").AddComponent<Spawner>(log);
  rt.Step(kFrame);
  EXPECT_EQ(log.Take(), (Strings{"late:created", "late:enabled"}));
  rt.Step(kFrame);
  EXPECT_EQ(log.Take(), (Strings{"late:start", "late:update", "late:late"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdateAndStartsWhenEnabled) {
  auto& p = rt.CreateObject("a").AddComponent<Probe>(log);
  p.SetEnabled(false);
  rt.Step(kFrame);
  EXPECT_EQ(log.Take(), (Strings{"a:created", "a:enabled", "a:disabled"}));
  p.SetEnabled(true);
  rt.Step(kFrame);
  EXPECT_EQ(log.Take(), (Strings{"a:enabled", "a:start", "a:update", "a:late"}));
}

TEST_F(LifecycleTest, AComponentWaitingOnAnInactiveObjectStartsOnceWhenItIsActiveAgain) {
  SceneObject& a = rt.CreateObject("a");
  a.AddComponent<Probe>(log);
  a.SetActive(false);
  SceneObject& b = rt.CreateObject("b");
  b.AddComponent<Probe>(log);
  b.SetActive(false);
  for (int i = 0; i < 3; ++i) rt.Step(kFrame);
  EXPECT_EQ(log.Take(),
            (Strings{"a:created", "a:enabled", "a:disabled", "b:created", "b:enabled", "b:disabled"}));
  // In and out and in again within one frame; b goes while it waits.
  a.SetActive(true);
  a.SetActive(false);
  a.SetActive(true);
  b.SetActive(true);
  rt.Destroy(&b);
  rt.Step(kFrame);
  EXPECT_EQ(log.Take(), (Strings{"a:enabled", "a:disabled", "a:enabled", "b:enabled", "a:start", "a:update",
                                 "a:late", "b:disabled", "b:destroyed"}));
  rt.Step(kFrame);
  EXPECT_EQ(log.Take(), (Strings{"a:update", "a:late"}));
}

TEST_F(LifecycleTest, TemplateRunsCreationHooksParentFirstAfterBuilding) {
  auto tmpl = engine::MakeTemplate("unit", [&](SceneObject& root) {
    root.AddComponent<Probe>(log);
    root.AddChild("plate").AddComponent<Probe>(log);
    EXPECT_TRUE(log.entries.empty()) << "no hooks while the template builds";
  });
  SceneObject& parent = rt.CreateObject("lane");
  parent.transform.SetPosition({5, 0, 0});
  SceneObject& copy = rt.Instantiate(*tmpl, glm::vec3(1, 2, 0), glm::quat(1, 0, 0, 0), &parent);
  EXPECT_EQ(log.Take(), (Strings{"unit:created", "unit:enabled", "plate:created", "plate:enabled"}));
  EXPECT_EQ(copy.Parent(), &parent);
  EXPECT_EQ(copy.transform.Position(), glm::vec3(1, 2, 0));
  EXPECT_EQ(copy.transform.LocalPosition(), glm::vec3(-4, 2, 0));
}

class Thrower : public engine::Component {
 public:
  int updates = 0;
  void Update() override {
    ++updates;
    throw std::runtime_error("boom");
  }
};

TEST_F(LifecycleTest, ExceptionOutOfAHookIsLoggedOnceAndTheFrameGoesOn) {
  testing_support::ExpectLogError("Exception in bad / Thrower / Update: boom");
  auto& t = rt.CreateObject("bad").AddComponent<Thrower>();
  rt.CreateObject("good").AddComponent<Probe>(log);
  engine::LogCapture capture;
  rt.Step(kFrame);
  EXPECT_EQ(t.updates, 1);
  EXPECT_EQ(capture.Errors().size(), 1u);
  EXPECT_EQ(log.entries.back(), "good:late");
}

TEST(LifecycleOrder, ApplicationPauseReachesLiveComponents) {
  struct Pausable : engine::Component {
    std::vector<bool> seen;
    void OnApplicationPause(bool paused) override { seen.push_back(paused); }
  };
  Runtime rt;
  auto& p = rt.CreateObject("p").AddComponent<Pausable>();
  rt.NotifyApplicationPause(true);
  rt.NotifyApplicationPause(false);
  EXPECT_EQ(p.seen, (std::vector<bool>{true, false}));
  EXPECT_FALSE(rt.app.IsPaused());
}

}  // namespace
