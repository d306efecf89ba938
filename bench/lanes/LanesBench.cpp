// The per-frame cost of a running play, headless: the lanes of Stage01 full and moving, the hand dealing,
// the automatic player dragging and joining (score and combo pop-ups, flung pieces). One iteration is one
// frame, the player's look included; the counters give the median and 99th percentile of the frame time in
// microseconds and the peak number of live scene objects.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/AutoPlayer.h"
#include "content/Content.h"
#include "content/GameMainScene.h"
#include "engine/Log.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Runtime.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kWarmUpFrames = 600;  // full lanes, a chain of joins under way, the rare kind dealt

void BM_RunningPlayFrame(benchmark::State& state) {
  engine::Log::SetEchoStdout(false);
  engine::AudioService::SetDefaultBackend(engine::AudioBackendKind::Recording);  // no sound device
  engine::Runtime rt;
  rt.random.Seed(1);
  content::RegisterContent(rt);
  if (!content::StartLanes(rt, "Stage01")) {
    state.SkipWithError("no play scene");
    return;
  }
  app::AutoPlayer player(rt);
  for (int i = 0; i < kWarmUpFrames; ++i) {
    player.Step();
    rt.Step(kFrame);
  }

  std::vector<double> micros;
  micros.reserve(static_cast<std::size_t>(state.max_iterations));
  std::size_t peak = rt.LiveObjectCount();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    player.Step();
    rt.Step(kFrame);
    micros.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    peak = std::max(peak, rt.LiveObjectCount());
  }
  std::sort(micros.begin(), micros.end());
  auto at = [&](double q) {
    return micros[static_cast<std::size_t>(q * static_cast<double>(micros.size() - 1))];
  };
  state.counters["median_us"] = at(0.5);
  state.counters["p99_us"] = at(0.99);
  state.counters["peak_objects"] = static_cast<double>(peak);
  state.counters["drops"] = player.Drops();
}
// A minute of play.
BENCHMARK(BM_RunningPlayFrame)->Iterations(3600)->Unit(benchmark::kMicrosecond);

}  // namespace
