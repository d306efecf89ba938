// The frames around scene changes, drawn offscreen at the default window's 540 x 960, from the boot with
// the automatic player: the boot's logo handing over to the map, and the map to the first play. Each
// iteration is a fresh game; the counters give the worst frame (logic and drawing, in ms) within three
// frames either side of each change, and the worst frame of the whole run so far with its number (from 1);
// the `cpu_` ones count the thread's processor time instead, which the machine's load changes less.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "content/Content.h"
#include "engine/Log.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kSlack = 3;        // frames either side of a change
constexpr int kMaxFrames = 900;  // the first play starts well before

double ThreadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

std::string Scenes(engine::Runtime& rt) {
  std::string names;
  for (int i = 0; i < rt.scenes.SceneCount(); ++i) names += rt.scenes.GetSceneAt(i)->Name() + " ";
  return names;
}

void BM_SceneChangeFrame(benchmark::State& state) {
  engine::Log::SetEchoStdout(false);
  engine::AudioService::SetDefaultBackend(engine::AudioBackendKind::Recording);
  std::vector<double> bootToMap, mapToPlay, worst, worstFrame, cpuBootToMap, cpuMapToPlay, cpuWorst;
  for (auto _ : state) {
    engine::Runtime rt;
    rt.random.Seed(1);
    rt.screen.Resize(540, 960);
    content::RegisterContent(rt);
    if (!rt.Service<engine::Renderer>().UseOffscreen()) {
      state.SkipWithError("no offscreen renderer");
      return;
    }
    rt.scenes.LoadImmediately("Boot");
    app::AutoPlayer player(rt);
    std::vector<double> times, cpu;
    int mapFrame = -1, playFrame = -1;
    for (int i = 0; i < kMaxFrames && (playFrame < 0 || i < playFrame + kSlack + 1); ++i) {
      const auto start = std::chrono::steady_clock::now();
      const double cpuStart = ThreadMs();
      player.Step();
      rt.Step(kFrame);
      times.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      cpu.push_back(ThreadMs() - cpuStart);
      const std::string now = Scenes(rt);
      if (mapFrame < 0 && now.find("Map ") != std::string::npos) mapFrame = i;
      if (playFrame < 0 && now.find("GameMain ") != std::string::npos) playFrame = i;
    }
    auto around = [&](const std::vector<double>& spread, int frame) {
      double most = 0;
      for (int i = std::max(0, frame - kSlack); frame >= 0 && i <= frame + kSlack && i < int(spread.size());
           ++i)
        most = std::max(most, spread[std::size_t(i)]);
      return most;
    };
    if (mapFrame < 0 || playFrame < 0) {
      state.SkipWithError("the run did not reach the map and a play");
      return;
    }
    bootToMap.push_back(around(times, mapFrame));
    mapToPlay.push_back(around(times, playFrame));
    cpuBootToMap.push_back(around(cpu, mapFrame));
    cpuMapToPlay.push_back(around(cpu, playFrame));
    cpuWorst.push_back(*std::max_element(cpu.begin(), cpu.end()));
    const auto most = std::max_element(times.begin(), times.end());
    worst.push_back(*most);
    worstFrame.push_back(double(most - times.begin() + 1));
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
  };
  state.counters["boot_map_ms"] = median(bootToMap);
  state.counters["map_play_ms"] = median(mapToPlay);
  state.counters["worst_ms"] = median(worst);
  state.counters["worst_frame"] = median(worstFrame);
  state.counters["cpu_boot_map_ms"] = median(cpuBootToMap);
  state.counters["cpu_map_play_ms"] = median(cpuMapToPlay);
  state.counters["cpu_worst_ms"] = median(cpuWorst);
}

BENCHMARK(BM_SceneChangeFrame)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
