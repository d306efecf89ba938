#include <gtest/gtest.h>

#include <functional>

#include "Probe.h"
#include "engine/core/Runtime.h"
#include "support/LogGuard.h"

using engine::LoadMode;
using engine::Runtime;
using engine::Scene;
using engine::SceneObject;

namespace {
constexpr float kFrame = 1.0f / 60;

class SceneTest : public ::testing::Test {
 protected:
  SceneTest() {
    for (const char* name : {"A", "B", "C"})
      rt.scenes.Register(name, [this, name](Scene& s) {
        s.CreateRoot(std::string("root") + name).AddComponent<Probe>(log);
      });
  }
  HookLog log;  // outlives the runtime, whose teardown still writes to it
  Runtime rt;
};

TEST_F(SceneTest, HeldLoadsWaitAtNinetyPercentAndActivateTogetherInRequestOrder) {
  auto a = rt.scenes.LoadSceneAsync("A", LoadMode::Additive);
  auto b = rt.scenes.LoadSceneAsync("B", LoadMode::Single);
  a->allowSceneActivation = b->allowSceneActivation = false;
  for (int i = 0; i < 5; ++i) rt.Step(kFrame);
  EXPECT_FLOAT_EQ(a->Progress(), 0.9f);
  EXPECT_FLOAT_EQ(b->Progress(), 0.9f);
  EXPECT_TRUE(log.entries.empty());
  a->allowSceneActivation = b->allowSceneActivation = true;
  rt.Step(kFrame);
  EXPECT_TRUE(a->IsDone() && b->IsDone());
  // A additively, then B as the single scene, which unloads A again.
  EXPECT_EQ(log.Take(),
            (std::vector<std::string>{"rootA:created", "rootA:enabled", "rootA:disabled", "rootA:destroyed",
                                      "rootB:created", "rootB:enabled", "rootB:start"}));
  ASSERT_EQ(rt.scenes.SceneCount(), 1);
  EXPECT_EQ(rt.scenes.GetSceneAt(0)->Name(), "B");
}

TEST_F(SceneTest, AHeldLoadHoldsBackTheLoadsAfterIt) {
  auto a = rt.scenes.LoadSceneAsync("A", LoadMode::Additive);
  auto b = rt.scenes.LoadSceneAsync("B", LoadMode::Additive);
  a->allowSceneActivation = false;
  for (int i = 0; i < 4; ++i) rt.Step(kFrame);
  EXPECT_FALSE(b->IsDone());
  a->allowSceneActivation = true;
  rt.Step(kFrame);
  EXPECT_TRUE(b->IsDone());
}

TEST_F(SceneTest, SingleLoadKeepsOnlyObjectsMarkedToStay) {
  rt.scenes.LoadImmediately("A", LoadMode::Single);
  rt.scenes.LoadImmediately("B", LoadMode::Additive);
  SceneObject* kept = rt.Find("rootA");
  rt.scenes.KeepAcrossLoads(*kept);
  EXPECT_EQ(rt.scenes.SceneCount(), 2);
  rt.scenes.LoadScene("C", LoadMode::Single);
  EXPECT_NE(rt.Find("rootB"), nullptr) << "a plain request waits for the frame's scene step";
  rt.Step(kFrame);
  EXPECT_EQ(rt.Find("rootB"), nullptr);
  EXPECT_EQ(rt.Find("rootA"), kept);
  EXPECT_NE(rt.Find("rootC"), nullptr);
  EXPECT_EQ(rt.scenes.SceneCount(), 1);
  EXPECT_EQ(kept->GetScene(), &rt.scenes.PersistentScene());
}

TEST_F(SceneTest, AdditiveLoadKeepsTheActiveSceneAndObjectsCanMoveBetweenScenes) {
  Scene* a = rt.scenes.LoadImmediately("A", LoadMode::Single);
  Scene* b = rt.scenes.LoadImmediately("B", LoadMode::Additive);
  EXPECT_EQ(rt.scenes.ActiveScene(), a);
  EXPECT_EQ(b->LoadIndex(), 1);
  SceneObject* rootB = rt.Find("rootB");
  rt.scenes.MoveObjectToScene(*rootB, *a);
  EXPECT_EQ(rootB->GetScene(), a);
  EXPECT_TRUE(b->RootObjects().empty());
}

TEST_F(SceneTest, RootReparentedByAHookOfTheSameSceneWakesAfterThatHook) {
  struct Gatherer : engine::Component {
    HookLog* log;
    void OnCreated() override {
      log->Add(*this, "gather");
      for (SceneObject* r : Object().GetScene()->RootObjects())
        if (r != &Object()) r->SetParent(&Object());
    }
  };
  rt.scenes.Register("D", [this](Scene& s) {
    s.CreateRoot("registry").AddComponent<Gatherer>().log = &log;
    s.CreateRoot("manager").AddComponent<Probe>(log);
  });
  rt.scenes.LoadImmediately("D");
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"registry:gather", "manager:created", "manager:enabled"}));
  EXPECT_EQ(rt.Find("manager")->Parent()->name, "registry");
}

TEST_F(SceneTest, UnknownSceneIsReportedAndNothingChanges) {
  testing_support::ExpectLogError("\"Nowhere\" cannot be loaded");
  rt.scenes.LoadImmediately("A");
  rt.scenes.LoadScene("Nowhere");
  rt.Step(kFrame);
  EXPECT_NE(rt.Find("rootA"), nullptr);
}

/// Runs an action from its Update.
class Actor : public engine::Component {
 public:
  std::function<void(Runtime&)> act;
  void Update() override { act(Rt()); }
};

TEST_F(SceneTest, CallsThatFreeObjectsAtOnceAreLockedWhileTheFrameWalksItsHooks) {
  struct Case {
    const char* what;
    std::function<void(Runtime&)> act;
    const char* message;
  };
  const Case cases[] = {
      {"unload", [](Runtime& r) { r.scenes.Unload(*r.scenes.GetSceneByName("A")); },
       "Unload.\"A\". frees its objects at once, which the frame's hooks must not do; use UnloadScene"},
      {"load now", [](Runtime& r) { r.scenes.LoadImmediately("B"); },
       "LoadImmediately.\"B\". frees and builds objects at once.*use LoadScene"},
      {"step", [](Runtime& r) { r.Step(kFrame); }, "Runtime::Step inside a hook"},
  };
  rt.scenes.LoadImmediately("A");
  auto& actor = rt.CreateObject("Actor").AddComponent<Actor>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    actor.act = c.act;
    EXPECT_DEBUG_DEATH(rt.Step(kFrame), c.message);
  }
}

TEST_F(SceneTest, AnUnloadRequestTakesEffectAtTheScenesStep) {
  rt.scenes.LoadImmediately("A");
  rt.scenes.LoadImmediately("B", LoadMode::Additive);
  auto& actor = rt.CreateObject("Actor").AddComponent<Actor>();
  actor.act = [&](Runtime& r) {
    if (Scene* a = r.scenes.GetSceneByName("A")) r.scenes.UnloadScene(*a);
    EXPECT_TRUE(r.Find("rootA")) << "still there for the rest of the frame";
  };
  log.Take();
  rt.Step(kFrame);
  EXPECT_EQ(log.Take(),
            (std::vector<std::string>{"rootA:start", "rootB:start", "rootA:update", "rootB:update",
                                      "rootA:late", "rootB:late", "rootA:disabled", "rootA:destroyed"}));
  EXPECT_FALSE(rt.scenes.GetSceneByName("A"));
  EXPECT_TRUE(rt.Find("rootB"));
}

TEST_F(SceneTest, ALoadedSceneIsStartedBeforeItsFirstFrameIsDrawn) {
  // What a hook makes during the frame still starts in the next frame; only what activation made starts
  // before the drawing, so that no scene is ever drawn as its builder left it.
  struct Drawing : engine::FrameSystem {
    HookLog& log;
    explicit Drawing(HookLog& l) : log(l) {}
    void Step(Runtime&) override { log.entries.push_back("draw"); }
  } drawing(log);
  rt.AddSystem(engine::FramePhase::Render, drawing);
  auto& actor = rt.CreateObject("Actor").AddComponent<Actor>();
  actor.act = [&](Runtime& r) {
    if (r.Find("made")) return;
    r.CreateObject("made").AddComponent<Probe>(log);
    r.scenes.LoadScene("B", LoadMode::Additive);
  };
  rt.Step(kFrame);
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"made:created", "made:enabled", "rootB:created",
                                                  "rootB:enabled", "rootB:start", "draw"}));
  rt.Step(kFrame);
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"made:start", "made:update", "rootB:update", "made:late",
                                                  "rootB:late", "draw"}));
  rt.RemoveSystem(drawing);
}

}  // namespace
