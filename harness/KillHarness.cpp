// Kills the game with SIGKILL at random moments, many times over, and checks after each kill that the store
// opens, holds every committed value (and the write in flight either whole or not at all), that counts,
// high scores and quests never go down, and that every analytics line is valid JSON.
// Workers run side by side, each on a data folder of its own that it starts afresh now and then, so that
// kills fall on every part of the game: the boot, plays, results, unlocks and quest completions.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "harness/Journal.h"
#include "harness/Json.h"

namespace fs = std::filesystem;

namespace {

struct Settings {
  std::string driver;
  fs::path work = fs::temp_directory_path() / ("sushi-kill-" + std::to_string(::getpid()));
  long kills = 200;
  int workers = 6;
  int spanMs = 600;          // kills by time fall uniformly within this much of the start
  double writeShare = 0.35;  // the share of kills aimed at a store write
  int writeRange = 8;        // a kill aimed at a write picks one of the first this many writes of the run
  int runsPerFolder = 60;    // then the folder starts afresh
  uint64_t seed = 1;
};

struct Totals {
  std::atomic<long> kills{0}, inWrite{0}, inFlightKept{0}, lost{0}, unreadable{0}, wentDown{0}, badJson{0},
      earlyExits{0}, plays{0}, quests{0};
};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool Monotonic(const std::string& key) {
  return key.rfind("PlayCount", 0) == 0 || key.rfind("HiScore", 0) == 0 || key.rfind("Quest", 0) == 0;
}

std::mutex reportMutex;
void Report(int worker, long run, const std::string& what) {
  std::lock_guard lock(reportMutex);
  std::fprintf(stderr, "worker %d, run %ld: %s\n", worker, run, what.c_str());
}

void Worker(const Settings& s, int index, Totals& totals) {
  std::mt19937_64 random(s.seed * 7919 + index);
  const fs::path folder = s.work / ("w" + std::to_string(index));
  const fs::path data = folder / "data", journal = folder / "journal";
  harness::JournalState::Values model;  // the store as the last check found it
  for (long run = 0;; ++run) {
    const long kill = totals.kills.fetch_add(1);
    if (kill >= s.kills) break;
    if (kill > 0 && kill % 1000 == 0) {
      std::lock_guard lock(reportMutex);
      std::printf("%ld kills: %ld inside a store write, %ld committed values lost, %ld stores unreadable\n",
                  kill, totals.inWrite.load(), totals.lost.load(), totals.unreadable.load());
      std::fflush(stdout);
    }
    if (run % s.runsPerFolder == 0) {
      fs::remove_all(folder);
      fs::create_directories(folder);
      model.clear();
    }
    fs::remove(journal);
    const bool atWrite = std::uniform_real_distribution<double>(0, 1)(random) < s.writeShare;
    std::vector<std::string> args = {s.driver,
                                     "--data-dir",
                                     data.string(),
                                     "--journal",
                                     journal.string(),
                                     "--seed",
                                     std::to_string(random() % 1000000 + 1)};
    if (atWrite) {
      args.insert(args.end(), {"--kill-at-write", std::to_string(random() % s.writeRange + 1)});
      if (random() % 4 == 0)
        args.insert(args.end(), {"--kill-delay-us", std::to_string(random() % 100)});
      else
        args.insert(args.end(), {"--kill-op", std::to_string(random() % 6 + 1), "--kill-before",
                                 std::to_string(random() % 2)});
    }
    pid_t child = ::fork();
    if (child == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // no game left playing when the harness itself is stopped
      int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 1);
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    // Kills by time; one aimed at a write falls back to time when the run never makes that many writes.
    const int waitMs = atWrite ? s.spanMs * 4 : std::uniform_int_distribution<int>(0, s.spanMs)(random);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    int status = 0;
    pid_t done = 0;
    while ((done = ::waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    if (done == 0) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
    }
    if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
      ++totals.earlyExits;
      Report(index, run, "the game ended by itself (status " + std::to_string(status) + ")");
    }

    const harness::JournalState state = harness::ReplayJournal(ReadAll(journal), model);
    if (state.ifInFlightCommitted) ++totals.inWrite;
    std::error_code ec;
    for (auto& entry : fs::directory_iterator(data, ec))
      if (entry.path().filename().string().find("unreadable") != std::string::npos) {
        ++totals.unreadable;
        Report(index, run, "the store was set aside as " + entry.path().string());
        fs::remove(entry.path());
      }
    harness::JournalState::Values now;
    if (fs::exists(data / "prefs.db")) {
      auto store = engine::SqlitePrefStore::Open((data / "prefs.db").string());
      if (!store || !store->Writable()) {
        ++totals.unreadable;
        Report(index, run, "the store does not open for writing");
        continue;
      }
      now = store->All();
    }
    if (now == state.committed) {
    } else if (state.ifInFlightCommitted && now == *state.ifInFlightCommitted) {
      ++totals.inFlightKept;
    } else {
      ++totals.lost;
      std::string diff;
      for (auto& [key, value] : state.committed)
        if (!now.count(key) || now.at(key) != value)
          diff += " " + key + "=" + std::to_string(value) + " is " +
                  (now.count(key) ? std::to_string(now.at(key)) : "gone");
      Report(index, run, "committed values lost:" + diff);
    }
    for (auto& [key, value] : model)
      if (Monotonic(key) && (!now.count(key) || now.at(key) < value)) {
        ++totals.wentDown;
        Report(index, run, key + " went down from " + std::to_string(value));
      }
    long plays = 0, quests = 0;
    for (auto& [key, value] : now) {
      if (key.rfind("PlayCount", 0) == 0) plays += value;
      if (key.rfind("Quest", 0) == 0) quests += value != 0;
    }
    totals.plays = std::max<long>(totals.plays, plays);
    totals.quests = std::max<long>(totals.quests, quests);
    const std::string analytics = ReadAll(data / "analytics.jsonl");
    std::istringstream lines(analytics);
    for (std::string line; std::getline(lines, line);)
      if (!harness::IsJson(line)) {
        ++totals.badJson;
        Report(index, run, "analytics line is not JSON: " + line);
      }
    if (!analytics.empty() && analytics.back() != '\n') {
      ++totals.badJson;
      Report(index, run, "analytics ends in a torn line");
    }
    model = now;
  }
}

}  // namespace

int main(int argc, char** argv) {
  Settings s;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string flag = argv[i], value = argv[i + 1];
    if (flag == "--driver") s.driver = value;
    if (flag == "--work") s.work = value;
    if (flag == "--kills") s.kills = std::atol(value.c_str());
    if (flag == "--workers") s.workers = std::atoi(value.c_str());
    if (flag == "--span-ms") s.spanMs = std::atoi(value.c_str());
    if (flag == "--write-share") s.writeShare = std::atof(value.c_str());
    if (flag == "--write-range") s.writeRange = std::max(1, std::atoi(value.c_str()));
    if (flag == "--runs-per-folder") s.runsPerFolder = std::atoi(value.c_str());
    if (flag == "--seed") s.seed = std::strtoull(value.c_str(), nullptr, 10);
  }
  if (s.driver.empty()) {
    std::fprintf(
        stderr,
        "usage: kill_harness --driver PATH [--kills N] [--workers N] [--span-ms MS] [--write-share P] "
        "[--write-range N] [--runs-per-folder N] [--seed N] [--work DIR]\n");
    return 2;
  }
  engine::Log::SetEchoStdout(false);
  const auto start = std::chrono::steady_clock::now();
  Totals totals;
  std::vector<std::thread> threads;
  for (int w = 0; w < s.workers; ++w) threads.emplace_back(Worker, std::cref(s), w, std::ref(totals));
  for (auto& t : threads) t.join();
  fs::remove_all(s.work);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const long kills = std::min(totals.kills.load(), s.kills);
  std::printf(
      "kills %ld (%ld inside a store write, %ld of them with the write kept), committed values lost %ld, "
      "stores "
      "unreadable %ld, values gone down %ld, bad analytics lines %ld, early exits %ld; most plays in a "
      "folder %ld, "
      "most quests %ld; %.1f s\n",
      kills, totals.inWrite.load(), totals.inFlightKept.load(), totals.lost.load(), totals.unreadable.load(),
      totals.wentDown.load(), totals.badJson.load(), totals.earlyExits.load(), totals.plays.load(),
      totals.quests.load(), seconds);
  return totals.lost || totals.unreadable || totals.wentDown || totals.badJson || totals.earlyExits ? 1 : 0;
}
