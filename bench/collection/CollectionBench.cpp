// The cost of one frame of the collection while its board scrolls, headless: the list moves one step, the
// panels that come into view are refilled (a sushi object made, a name set, flowers laid out), every
// panel's sushi follows it. One iteration is one frame; the board goes from one end to the other and back.
// The counters give the median and 99th percentile frame time in microseconds and the most cell views
// alive at once against the most panels in view at once (at most two more are allowed).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "content/Content.h"
#include "engine/Log.h"
#include "engine/ads/AdService.h"
#include "engine/ads/AdSettings.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "engine/ui/ScrollList.h"
#include "game/collection/CollectionManager.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr float kStep = 40;  // UI units per frame, a brisk swipe

CollectionManager* FindManager(engine::Runtime& rt) {
  for (int i = 0; i < rt.scenes.SceneCount(); ++i)
    for (engine::SceneObject* root : rt.scenes.GetSceneAt(i)->RootObjects())
      if (auto* m = root->GetComponent<CollectionManager>()) return m;
  return nullptr;
}

void ScrollFrames(benchmark::State& state, bool draw) {
  engine::Log::SetEchoStdout(false);
  engine::AudioService::SetDefaultBackend(engine::AudioBackendKind::Recording);
  engine::Runtime rt;
  if (draw && !rt.Service<engine::Renderer>().UseOffscreen()) {
    state.SkipWithError("no offscreen renderer");
    return;
  }
  // Native ads at once, so that the board has its three ad panels.
  engine::AdSettings ads;
  ads.ApplyFlag("latency=0");
  rt.Service<engine::AdService>().Configure(ads);
  content::RegisterContent(rt);
  rt.scenes.LoadImmediately("Data");
  rt.Step(kFrame);
  rt.Step(kFrame);
  rt.scenes.LoadImmediately("Collection", engine::LoadMode::Additive);
  rt.Step(kFrame);
  CollectionManager* manager = FindManager(rt);
  engine::ScrollList* list = manager ? manager->myScroller.Get() : nullptr;
  if (!list) {
    state.SkipWithError("no collection");
    return;
  }

  std::vector<double> micros;
  micros.reserve(static_cast<std::size_t>(state.max_iterations));
  int mostViews = 0, mostVisible = 0;
  float direction = -1;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    float next = list->ScrollPosition() + direction * kStep;
    if (next <= 0 || next >= list->ScrollRange()) direction = -direction;
    list->SetScrollPosition(std::clamp(next, 0.0f, list->ScrollRange()));
    rt.Step(kFrame);
    micros.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    mostViews = std::max(mostViews, list->CellViewCount());
    mostVisible = std::max(mostVisible, list->VisibleCellCount());
  }
  std::sort(micros.begin(), micros.end());
  auto at = [&](double q) {
    return micros[static_cast<std::size_t>(q * static_cast<double>(micros.size() - 1))];
  };
  state.counters["median_us"] = at(0.5);
  state.counters["p99_us"] = at(0.99);
  state.counters["most_views"] = mostViews;
  state.counters["most_visible"] = mostVisible;
  state.counters["entries"] = list->NumberOfCells();
}

void BM_CollectionScrollFrame(benchmark::State& state) { ScrollFrames(state, false); }
void BM_CollectionScrollFrameDrawn(benchmark::State& state) { ScrollFrames(state, true); }
// About four trips across the board.
BENCHMARK(BM_CollectionScrollFrame)->Iterations(1200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CollectionScrollFrameDrawn)->Iterations(1200)->Unit(benchmark::kMicrosecond);

}  // namespace
