// Plays on and on from the boot with the automatic player, and after each play, once the map is back, looks
// at the live objects and the resident memory: the count must be back at what it was after the last play
// that changed what the map shows (quests completed, stages played), and memory must stay flat over the
// later plays.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/AutoPlayer.h"
#include "content/Content.h"
#include "engine/Analytics.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/ads/AdService.h"
#include "engine/ads/AdSettings.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Runtime.h"

namespace {

long ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace

int main(int argc, char** argv) {
  long plays = 10;
  uint64_t seed = 1;
  long from = 100;  // memory is compared from this play on
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string flag = argv[i];
    if (flag == "--plays") plays = std::atol(argv[i + 1]);
    if (flag == "--seed") seed = std::strtoull(argv[i + 1], nullptr, 10);
    if (flag == "--memory-from") from = std::atol(argv[i + 1]);
  }
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("sushi-soak-" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  engine::Log::SetEchoStdout(false);
  int failures = 0;
  {
    engine::Runtime rt;
    rt.random.Seed(seed);
    rt.Service<engine::AudioService>().UseBackend(engine::AudioBackendKind::Recording);
    engine::AdSettings ads;
    ads.seed = seed;
    rt.Service<engine::AdService>().Configure(ads);
    rt.SetPrefStore(engine::OpenPrefStore(data.string()));
    rt.Service<engine::Analytics>().SetFile((data / "analytics.jsonl").string());
    content::RegisterContent(rt);
    app::AutoPlayer::Settings settings;
    settings.seed = seed;
    settings.wrongRate = 0.1f;
    app::AutoPlayer player(rt, settings);
    rt.scenes.LoadImmediately("Boot");

    std::size_t baseline = 0;
    std::string shown;  // what of the progress the map shows
    long baselinePlay = 0;
    long memoryAtFrom = 0, memory = 0, highest = 0;
    long finished = 0;
    bool mapBack = false;
    constexpr long kFramesPerPlayLimit = 60 * 600;
    for (long frame = 0, sincePlay = 0; finished < plays; ++frame, ++sincePlay) {
      player.Step();
      rt.Step(1.0f / 60);
      const long results = static_cast<long>(rt.Service<engine::Analytics>().Events().size());
      const bool atMap = rt.scenes.GetSceneByName("Map") != nullptr && !rt.Find("Sequence");
      if (results > finished && atMap && !mapBack) {
        // A few frames on the map, so that the play's objects have gone and the map has settled.
        for (int i = 0; i < 30; ++i) {
          player.Step();
          rt.Step(1.0f / 60);
        }
        finished = results;
        sincePlay = 0;
        const std::size_t live = rt.LiveObjectCount();
        memory = ResidentKb();
        std::string now;
        for (const auto& [key, value] : rt.Prefs().All())
          if (key.rfind("HiScore", 0) != 0 && key.rfind("PlayCount", 0) != 0 ? value != 0 : value > 0)
            now += key + ",";
        if (now != shown) {
          shown = now;
          baseline = live;
          baselinePlay = finished;
        }
        if (finished == from) memoryAtFrom = memory;
        if (finished >= from) highest = std::max(highest, memory);
        if (live != baseline) {
          ++failures;
          std::printf("play %ld: %zu live objects on the map, %zu after play %ld with the same progress\n",
                      finished, live, baseline, baselinePlay);
        }
        if (finished % 100 == 0 || finished == plays)
          std::printf("play %ld: %zu live objects (as after play %ld), resident %ld kB\n", finished, live,
                      baselinePlay, memory);
      }
      mapBack = atMap;
      if (sincePlay > kFramesPerPlayLimit) {
        std::printf("play %ld never came back to the map\n", finished + 1);
        ++failures;
        break;
      }
    }
    if (plays >= from && memoryAtFrom > 0) {
      std::printf(
          "resident memory at play %ld: %ld kB, at play %ld: %ld kB, highest since: %ld kB (%+ld kB)\n", from,
          memoryAtFrom, plays, memory, highest, highest - memoryAtFrom);
      if (highest - memoryAtFrom > 1024) {
        ++failures;
        std::printf("resident memory grew by more than 1 MB\n");
      }
    }
  }
  std::filesystem::remove_all(data);
  return failures ? 1 : 0;
}
