/*
 * Plays stages headlessly at a fixed frame step and reports score percentiles, chains and quest
 * success. The parent numbers the plays across all stages, deals contiguous ranges to child
 * processes and gathers their result lines through pipes. Parent and children each build the stage
 * list from the same tables and filter, because a play's number divided by the plays per stage is
 * the index into that list. A play's seed also comes from its number, so how the ranges are dealt
 * does not change the results.
 */
#include "app/Simulator.h"

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "app/CheckData.h"
#include "content/Content.h"
#include "engine/Analytics.h"
#include "engine/Log.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Runtime.h"
#include "game/core/GlobalParam.h"
#include "game/data/QuestData.h"
#include "game/data/QuestDataCell.h"
#include "game/data/StageData.h"
#include "game/data/StageDataCell.h"
#include "game/play/ControlSequence.h"
#include "game/play/MyScore.h"

extern char** environ;

namespace app {
namespace {

// Game time per step, whatever the real time a step takes.
constexpr float kFrame = 1.0f / 60;

// One entry of the stage list; its position in the list decides which play numbers belong to it.
struct StageRun {
  std::string scene;
  std::string name;
  std::vector<std::shared_ptr<QuestDataCell>> quests;
};

// The stages of the run in table order, with their quests, read from the shipped tables.
std::vector<StageRun> StagesOf(const Options& options) {
  // A throwaway runtime just for reading the tables. The list outlives it, since the names are
  // copied and the quests are held by shared pointers.
  engine::Runtime rt;
  rt.SetPrefStore(std::make_unique<engine::MemoryPrefStore>());
  rt.Service<engine::AudioService>().UseBackend(engine::AudioBackendKind::Recording);
  content::RegisterContent(rt);
  rt.scenes.LoadImmediately("Data", engine::LoadMode::Single);
  rt.Step(kFrame);
  std::vector<StageRun> stages;
  StageData* stageData = GlobalParam::stageData();
  QuestData* questData = GlobalParam::questData();
  // Missing tables give an empty list, which the parent reports as an unknown stage with exit code
  // 2.
  if (!stageData || !questData) return stages;
  for (const auto& [type, row] : stageData->Rows()) {
    StageRun run{row->scene, std::string(engine::Enum<StageData::StageType>::Name(type)), {}};
    // The filter accepts either the scene or the type name; an empty filter keeps every stage.
    if (!options.simulateStage.empty() && options.simulateStage != run.scene &&
        options.simulateStage != run.name)
      continue;
    for (const auto& [id, quest] : questData->Rows())
      if (quest->stage == type) run.quests.push_back(quest);
    stages.push_back(std::move(run));
  }
  return stages;
}

// With no seed given the base is 1, so play 7 gets seed 8.
uint64_t SeedOf(const Options& options, long play) {
  return options.seed.value_or(1) + static_cast<uint64_t>(play);
}

std::string WithThousands(long value) {
  std::string digits = std::to_string(value < 0 ? -value : value), out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever the digits left are a multiple of three: 1234567 gets one before
    // the 2 and one before the 5.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return value < 0 ? "-" + out : out;
}

// Nearest rank: the smallest score that at least `share` of the plays reach or stay below.
int Percentile(const std::vector<int>& sorted, double share) {
  // Needs sorted scores and at least one of them. For 25 scores and a share of 0.1 the rank is
  // ceil(2.5) = 3, which is index 2.
  std::size_t rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(sorted.size())));
  return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

// The descriptor is the read end of the child's pipe and goes back to -1 at its end; the pending
// text is a line not yet complete.
struct Child {
  pid_t pid = -1;
  int fd = -1;
  std::string pending;
};

// Starts a process whose standard output feeds a new pipe, and keeps the read end in the child
// record. The first argument must be a path, because posix_spawn does not search PATH.
bool StartChild(const std::vector<std::string>& args, Child& child) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  std::vector<char*> argv;
  // These pointers borrow the strings in args, which stay alive through the spawn call.
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const int rc = posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must give up its copy of the write end, or reading would never reach end of file
  // after the child exits and the parent would wait forever.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return false;
  }
  child.fd = fds[0];
  return true;
}

void DrawProgress(long done, long total) {
  constexpr int kWidth = 40;
  // 50 of 200 plays fill 40 * 50 / 200 = 10 of the 40 cells; the max avoids a division by zero.
  const int filled = static_cast<int>(kWidth * done / std::max(total, 1L));
  std::fprintf(stderr, "\r[%s%s] %ld/%ld plays", std::string(filled, '#').c_str(),
               std::string(kWidth - filled, '.').c_str(), done, total);
  std::fflush(stderr);
}

}  // namespace

// Skill 0.8 leaves a clumsiness of 0.2: 60 * (0.1 + 0.18) = 16.8, rounded to 17 frames of
// thinking, and a wrong rate of 0.1. Even skill 1 thinks for 6 frames, and skill 0 is wrong half
// the time.
AutoPlayer::Settings SkillSettings(float skill, uint64_t seed) {
  AutoPlayer::Settings settings;
  const float clumsiness = 1 - std::clamp(skill, 0.0f, 1.0f);
  settings.thinkFrames = static_cast<int>(std::lround(60 * (0.1f + 0.9f * clumsiness)));
  settings.wrongRate = clumsiness / 2;
  settings.seed = seed;
  return settings;
}

PlayResult SimulatePlay(const std::string& stageScene, float skill, uint64_t seed) {
  engine::Runtime rt;
  rt.SetPrefStore(std::make_unique<engine::MemoryPrefStore>());
  rt.Service<engine::AudioService>().UseBackend(engine::AudioBackendKind::Recording);
  // Seeded before the content is registered and any scene is loaded, so random draws made while
  // loading follow the seed as well.
  rt.random.Seed(seed);
  content::RegisterContent(rt);
  // Stays at zero score and chain when the stage scene cannot be loaded or no sequence is found.
  PlayResult result;
  rt.scenes.LoadImmediately("Data", engine::LoadMode::Single);
  rt.Step(kFrame);
  // As the map starts a play: the stage scene beside the play's main scene.
  if (!rt.scenes.LoadImmediately(stageScene, engine::LoadMode::Additive)) return result;
  rt.scenes.LoadImmediately("GameMain", engine::LoadMode::Single);
  // The registry measured the screen before there was a camera.
  if (GlobalParam* registry = GlobalParam::instance()) registry->CreateScreenLimit();
  engine::SceneObject* sequenceObj = rt.Find("Sequence");
  ControlSequence* play = sequenceObj ? sequenceObj->GetComponent<ControlSequence>() : nullptr;
  if (!play) return result;
  // The sequence can disappear during a step, so it is held by a checked reference and tested
  // before each use.
  engine::Ref<ControlSequence> playRef(play);
  AutoPlayer player(rt, SkillSettings(skill, seed));
  auto& analytics = rt.Service<engine::Analytics>();
  // The result reports the play; a play that never gets there gives up after ten minutes of game.
  for (int frame = 0; frame < 10 * 60 * 60 && analytics.Events().empty() && playRef; ++frame) {
    // The player acts before the step, so its input is handled in the same frame. The chain is
    // sampled every frame to keep its peak, while the score is read just once at the end.
    player.Step();
    rt.Step(kFrame);
    if (playRef && playRef->score) result.longestChain = std::max(result.longestChain, playRef->score->combo);
  }
  if (playRef && playRef->score) result.score = playRef->score->score;
  return result;
}

// Needs both the plays per stage and the worker range to be set, with at least one play per stage.
int RunSimulationWorker(const Options& options) {
  // Standard output is the pipe to the parent, so log lines must not mix with the results.
  engine::Log::SetEchoStdout(false);
  const std::vector<StageRun> stages = StagesOf(options);
  const long perStage = *options.simulate;
  const auto [first, count] = *options.simulateWorker;
  for (long play = first; play < first + count; ++play) {
    // At 100 plays per stage, play 250 belongs to stage index 2.
    const std::size_t stage = static_cast<std::size_t>(play / perStage);
    if (stage >= stages.size()) return 2;
    PlayResult r = SimulatePlay(stages[stage].scene, options.skill, SeedOf(options, play));
    std::printf("%ld %d %d\n", play, r.score, r.longestChain);
    // Output to a pipe is buffered in blocks; flushing each line keeps the parent's progress
    // current and saves finished plays if a later one crashes.
    std::fflush(stdout);
  }
  return 0;
}

// Returns 0 after a full report, 1 for bad tables or a failed child, and 2 when no stage matches.
int Simulate(const Options& options, const char* argv0) {
  if (CheckData(ShippedTableFolder(options.programDir), stderr) != 0) return 1;
  engine::Log::SetEchoStdout(false);
  const std::vector<StageRun> stages = StagesOf(options);
  if (stages.empty()) {
    std::fprintf(stderr, "sushi: no stage \"%s\" in the stage table\n", options.simulateStage.c_str());
    return 2;
  }
  const long perStage = *options.simulate;
  const long total = perStage * static_cast<long>(stages.size());
  // hardware_concurrency may return 0, hence the lower bound; the upper one gives every process at
  // least one play.
  const long processes = std::clamp<long>(std::thread::hardware_concurrency(), 1, total);
  const auto started = std::chrono::steady_clock::now();

  const std::string self = access("/proc/self/exe", X_OK) == 0 ? "/proc/self/exe" : argv0;
  char skill[32], seed[32];
  // Nine significant digits bring a float back exactly, so the children play at the very same
  // skill.
  std::snprintf(skill, sizeof skill, "%.9g", options.skill);
  std::snprintf(seed, sizeof seed, "%llu", static_cast<unsigned long long>(options.seed.value_or(1)));
  std::vector<Child> children;
  for (long k = 0, first = 0; k < processes; ++k) {
    // The remainder goes to the first processes: 10 plays over 4 give 3, 3, 2 and 2.
    const long count = total / processes + (k < total % processes ? 1 : 0);
    std::vector<std::string> args = {self,
                                     "--simulate",
                                     std::to_string(perStage),
                                     "--skill",
                                     skill,
                                     "--seed",
                                     seed,
                                     "--simulate-worker",
                                     std::to_string(first) + "," + std::to_string(count)};
    // Inserted before the last two arguments, the worker flag and its range. Without the filter a
    // child would build a longer stage list and its play numbers would mean other stages.
    if (!options.simulateStage.empty()) args.insert(args.end() - 2, {"--stage", options.simulateStage});
    Child child;
    if (!StartChild(args, child)) {
      std::fprintf(stderr, "sushi: cannot start a simulation process\n");
      return 1;
    }
    children.push_back(std::move(child));
    first += count;
  }

  // Keyed by play number, since lines from different children arrive in any order.
  std::map<long, PlayResult> results;
  const bool terminal = isatty(STDERR_FILENO);
  if (terminal) DrawProgress(0, total);
  for (std::size_t open = children.size(); open > 0;) {
    std::vector<pollfd> fds;
    for (const Child& c : children)
      if (c.fd >= 0) fds.push_back({c.fd, POLLIN, 0});
    // Waits without a time limit; a failed call, such as one interrupted by a signal, is tried
    // again.
    if (poll(fds.data(), fds.size(), -1) < 0) continue;
    for (Child& c : children) {
      if (c.fd < 0) continue;
      auto it = std::find_if(fds.begin(), fds.end(), [&](const pollfd& p) { return p.fd == c.fd; });
      // A hang-up also counts as ready, because the read that returns 0 is what closes the pipe
      // and ends the loop.
      if (it == fds.end() || !(it->revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buffer[4096];
      const ssize_t n = read(c.fd, buffer, sizeof buffer);
      if (n <= 0) {
        close(c.fd);
        c.fd = -1;
        --open;
        continue;
      }
      c.pending.append(buffer, static_cast<std::size_t>(n));
      // A read can end in mid-line: from "12 300 4", a newline and "13 2", play 12 is stored and
      // "13 2" waits for the next read.
      for (std::size_t end; (end = c.pending.find('\n')) != std::string::npos; c.pending.erase(0, end + 1)) {
        long play = 0;
        PlayResult r;
        if (std::sscanf(c.pending.c_str(), "%ld %d %d", &play, &r.score, &r.longestChain) == 3)
          results[play] = r;
      }
    }
    if (terminal) DrawProgress(static_cast<long>(results.size()), total);
  }
  // Each child is waited for, even after one has failed. Death by a signal counts as failure, like
  // a nonzero exit code.
  bool failed = false;
  for (Child& c : children) {
    int status = 0;
    waitpid(c.pid, &status, 0);
    failed |= !WIFEXITED(status) || WEXITSTATUS(status) != 0;
  }
  if (terminal) std::fprintf(stderr, "\r%s\r", std::string(64, ' ').c_str());
  // The count also catches children that exited normally but whose lines did not all arrive.
  if (failed || static_cast<long>(results.size()) != total) {
    std::fprintf(stderr, "sushi: a simulation process failed (%zu of %ld plays came back)\n", results.size(),
                 total);
    return 1;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  // The seed does not matter here, as just the thinking time and wrong rate are printed.
  const AutoPlayer::Settings player = SkillSettings(options.skill, 0);
  std::printf("%ld plays per stage at skill %.2f: %.2f s before each drag, %.0f%% wrong drops; seed %s\n",
              perStage, options.skill, player.thinkFrames / 60.0, player.wrongRate * 100, seed);
  std::printf("Each play lasts the stage's game time, without rewarded extra time.\n\n");
  std::printf("%-10s %12s %12s %12s %22s\n", "stage", "score p10", "p50", "p90", "longest chain (mean)");
  for (std::size_t s = 0; s < stages.size(); ++s) {
    std::vector<int> scores;
    double chains = 0;
    for (long i = 0; i < perStage; ++i) {
      // The reverse of the worker's division: stage index 2, play 50 at 100 per stage is number
      // 250.
      const PlayResult& r = results[static_cast<long>(s) * perStage + i];
      scores.push_back(r.score);
      chains += r.longestChain;
    }
    std::sort(scores.begin(), scores.end());
    std::printf("%-10s %12s %12s %12s %22.1f\n", stages[s].name.c_str(),
                WithThousands(Percentile(scores, 0.1)).c_str(),
                WithThousands(Percentile(scores, 0.5)).c_str(),
                WithThousands(Percentile(scores, 0.9)).c_str(), chains / static_cast<double>(perStage));
    for (const auto& quest : stages[s].quests) {
      // A score equal to the target meets the quest.
      const long met =
          std::count_if(scores.begin(), scores.end(), [&](int score) { return score >= quest->score; });
      std::printf("  quest %-3d target %12s  met in %5.1f%% of plays\n", quest->id,
                  WithThousands(quest->score).c_str(),
                  100.0 * static_cast<double>(met) / static_cast<double>(perStage));
    }
  }
  std::printf("\n%ld plays in %.1f s on %ld processes\n", total, seconds, processes);
  return 0;
}

}  // namespace app
