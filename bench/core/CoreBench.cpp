// Per-frame dispatch against a flat loop, template copies, and store writes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "engine/PrefStore.h"
#include "engine/core/Runtime.h"

namespace {

class Counter : public engine::Component {
 public:
  void Update() override { ++ticks; }
  long ticks = 0;
};

// Shared by BM_FrameDispatch and BM_FlatLoop, so that their item rates compare directly.
constexpr int kComponents = 10000;

void BM_FrameDispatch(benchmark::State& state) {
  engine::Runtime rt;
  for (int i = 0; i < kComponents; ++i) rt.CreateObject("o").AddComponent<Counter>();
  // One untimed step first, so that work done only on a first frame stays out of the timing.
  rt.Step(1.0f / 60);
  for (auto _ : state) rt.Step(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_FrameDispatch)->Unit(benchmark::kMicrosecond);

// The baseline for BM_FrameDispatch: the same virtual Update calls through base pointers, without
// Step around them.
void BM_FlatLoop(benchmark::State& state) {
  engine::Runtime rt;
  std::vector<engine::Component*> flat;
  for (int i = 0; i < kComponents; ++i) flat.push_back(&rt.CreateObject("o").AddComponent<Counter>());
  for (auto _ : state) {
    for (engine::Component* c : flat) c->Update();
    // Makes the compiler treat the tick counts as read, so it can't merge or drop the increments
    // across iterations.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_FlatLoop)->Unit(benchmark::kMicrosecond);

void BM_InstantiateAndDestroyTenObjectTemplate(benchmark::State& state) {
  engine::Runtime rt;
  // Ten objects a copy: the root and nine children, each with a Counter.
  auto unit = engine::MakeTemplate("unit", [](engine::SceneObject& root) {
    root.AddComponent<Counter>();
    for (int i = 0; i < 9; ++i) root.AddChild("piece").AddComponent<Counter>();
  });
  constexpr int kBatch = 100;
  std::vector<engine::SceneObject*> made(kBatch);
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) made[i] = &rt.Instantiate(*unit);
    for (auto* o : made) rt.Destroy(o);
    // Timed too, so that any teardown left to the frame is counted with the copies that caused it.
    rt.Step(1.0f / 60);
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_InstantiateAndDestroyTenObjectTemplate)->Unit(benchmark::kMicrosecond);

void BM_StoreWrite(benchmark::State& state) {
  // The process id keeps runs going on at the same time out of each other's folder.
  auto dir = std::filesystem::temp_directory_path() / ("bench-store-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  {
    // The inner scope closes the store before its folder is removed.
    auto store = engine::OpenPrefStore(dir.string());
    int i = 0;
    // A new value each time, so no write repeats the one before.
    for (auto _ : state) store->SetInt("HiScore1", ++i);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StoreWrite)->Unit(benchmark::kMicrosecond);

}  // namespace
