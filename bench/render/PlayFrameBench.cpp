// Drawing a running play on the offscreen (software) renderer at the reference 1080 x 1920 and at the
// default window's 540 x 960: the lanes of Stage01 full and moving with the automatic player, as in the
// logic benchmark of the lanes. The counters give the drawing time (median, 99th percentile, in ms) and the
// logic time of the same frames (median, 99th percentile, in µs), as --stats measures them.
#include <benchmark/benchmark.h>

#include "app/AutoPlayer.h"
#include "content/Content.h"
#include "content/GameMainScene.h"
#include "engine/FrameStats.h"
#include "engine/Log.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kWarmUpFrames = 600;

void BM_DrawnPlayFrame(benchmark::State& state) {
  engine::Log::SetEchoStdout(false);
  engine::AudioService::SetDefaultBackend(engine::AudioBackendKind::Recording);
  engine::Runtime rt;
  rt.random.Seed(1);
  rt.screen.Resize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  content::RegisterContent(rt);
  if (!rt.Service<engine::Renderer>().UseOffscreen() || !content::StartLanes(rt, "Stage01")) {
    state.SkipWithError("no play scene");
    return;
  }
  app::AutoPlayer player(rt);
  for (int i = 0; i < kWarmUpFrames; ++i) {
    player.Step();
    rt.Step(kFrame);
  }
  engine::FrameStats& stats = rt.Service<engine::FrameStats>();
  for (auto _ : state) {
    stats.BeginFrame();
    player.Step();
    rt.Step(kFrame);
    stats.EndFrame();
  }
  state.counters["draw_median_ms"] = stats.Drawing().median * 1e3;
  state.counters["draw_p99_ms"] = stats.Drawing().p99 * 1e3;
  state.counters["logic_median_us"] = stats.Logic().median * 1e6;
  state.counters["logic_p99_us"] = stats.Logic().p99 * 1e6;
}
BENCHMARK(BM_DrawnPlayFrame)
    ->Args({1080, 1920})
    ->Args({540, 960})
    ->Iterations(1200)
    ->Unit(benchmark::kMillisecond);

}  // namespace
