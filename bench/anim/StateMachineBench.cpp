// Cost of stepping state machines: 1000 machines, each in a looping state with three behaviours and a few
// transitions that do not fire; reported per machine.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/StateGraphBuilder.h"
#include "engine/anim/StateMachine.h"
#include "engine/anim/StateMachineSystem.h"
#include "engine/core/Runtime.h"

namespace {

// Also the factor that turns iterations into machine steps in the reported figures.
constexpr int kMachines = 1000;

// Adds up the state's time so that each behaviour call does a little real work on its own member.
class Accumulate : public engine::StateBehaviour {
 public:
  float sum = 0;
  void OnStateUpdate(engine::StateMachine&, const engine::StateInfo& s) override { sum += s.normalizedTime; }
};

// The clip may be null, which leaves the running state without an animation. No trigger is set and
// "Idle" is not turned on, so the machines stay in "Run" while their conditions still have to be
// checked.
engine::StateGraphRef BenchGraph(engine::AnimationClipRef clip) {
  engine::StateGraphBuilder b;
  b.Trigger("Stop").Trigger("Hit").Bool("Idle").Float("Speed", 1);
  auto run = b.State("Run").Loop().SpeedParameter("Speed");
  if (clip) run.Clip(clip);
  run.Behaviour<Accumulate>().Behaviour<Accumulate>().Behaviour<Accumulate>();
  b.State("Stopped");
  b.State("Idle");
  b.State("Hit");
  b.Transition("Run", "Stopped").IfTrigger("Stop");
  b.Transition("Run", "Idle").IfTrue("Idle").ExitTime(0.5f);
  b.AnyStateTransition("Hit").IfTrigger("Hit");
  return b.Build();
}

void StepMachines(benchmark::State& state, engine::AnimationClipRef clip) {
  engine::Runtime rt;
  auto graph = BenchGraph(std::move(clip));
  for (int i = 0; i < kMachines; ++i) {
    auto& o = rt.CreateObject("Unit" + std::to_string(i));
    // The clip's position curve names this child; it is added without a clip too, so both
    // benchmarks step the same objects.
    o.AddChild("Body");
    o.AddComponent<engine::StateMachine>(graph);
  }
  auto& system = rt.Service<engine::StateMachineSystem>();
  // Set by hand because the loop steps just this system, not the whole runtime.
  rt.time.deltaTime = rt.time.unscaledDeltaTime = 1.0f / 60;
  system.Step(rt);  // enters the default states
  for (auto _ : state) system.Step(rt);
  state.SetItemsProcessed(state.iterations() * kMachines);
  // The inverted rate is seconds per machine step: an iteration of 50 microseconds over 1000
  // machines shows as 50 nanoseconds.
  state.counters["per_machine"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kMachines,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_StateMachineStep(benchmark::State& state) { StepMachines(state, nullptr); }

void BM_StateMachineStepWithClip(benchmark::State& state) {
  // A looping one-second clip shared by all the machines; the difference from the plain benchmark
  // is the cost of playing it.
  auto clip = std::make_shared<engine::AnimationClip>("Bob", 1.0f, true);
  clip->AddCurve("Body", engine::AnimationCurve::EaseInOut(0, 0, 1, 1), [](engine::SceneObject& o, float v) {
    o.transform.SetLocalPosition({0, v, 0});
  });
  clip->AddCurve("", engine::AnimationCurve::Linear(0, 1, 1, 2),
                 [](engine::SceneObject& o, float v) { o.transform.SetLocalScale(glm::vec3(v)); });
  StepMachines(state, clip);
}

}  // namespace

BENCHMARK(BM_StateMachineStep);
BENCHMARK(BM_StateMachineStepWithClip);
