// Power cuts under the store: a run of writes (with the store closed and opened again now and then, as
// launches do) loses power after a random number of file operations; the disk keeps what was synced and any
// subset of the rest in any order. The store must then open, be writable and hold a prefix of the writes
// that returned (or those and the one in flight).
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/PrefStore.h"
#include "harness/PowerLossVfs.h"

int main(int argc, char** argv) {
  long trials = 300;
  uint64_t seed = 1;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string flag = argv[i];
    if (flag == "--cuts") trials = std::atol(argv[i + 1]);
    if (flag == "--seed") seed = std::strtoull(argv[i + 1], nullptr, 10);
  }
  // The store says once per cut that a write failed; those lines are expected here.
  const int null = ::open("/dev/null", O_WRONLY);
  ::dup2(null, 2);
  const auto start = std::chrono::steady_clock::now();
  harness::PowerLossVfs vfs("powerloss");
  engine::SqlitePrefStore::OpenSettings settings;
  settings.vfs = "powerloss";
  const std::string path = "/powerloss/prefs.db";
  std::mt19937_64 random(seed);
  long failures = 0, midWrite = 0, reopens = 0, writesReturned = 0, writesKept = 0, tailKept = 0;
  for (long trial = 0; trial < trials; ++trial) {
    vfs.Wipe();
    using Values = std::map<std::string, std::int64_t>;
    std::vector<Values> history = {{}};  // the store after each write that returned
    Values current;
    std::optional<Values> inFlight;
    vfs.FailAfter(static_cast<long>(random() % 1200) + 1);
    auto store = engine::SqlitePrefStore::Open(path, settings);
    std::int64_t counter = 0;
    const int writes = static_cast<int>(random() % 600) + 1;
    for (int i = 0; store && i < writes && !vfs.Failed(); ++i) {
      if (random() % 40 == 0) {
        store.reset();
        if (vfs.Failed()) break;
        store = engine::SqlitePrefStore::Open(path, settings);
        ++reopens;
        if (!store) break;
      }
      const std::string key = "K" + std::to_string(random() % 12);
      Values next = current;
      if (random() % 10 == 0) {
        next.erase(key);
        store->DeleteKey(key);
      } else {
        next[key] = ++counter;
        store->SetInt(key, counter);
      }
      if (vfs.Failed()) {
        inFlight = next;
        break;
      }
      current = next;
      history.push_back(current);
    }
    if (!store && !vfs.Failed()) {
      ++failures;
      std::printf("cut %ld: the store did not open with the power on\n", trial);
    }
    store.reset();
    if (inFlight) ++midWrite;
    vfs.Cut(random, random() % 3 == 0);
    store = engine::SqlitePrefStore::Open(path, settings);
    if (!store || !store->Writable()) {
      ++failures;
      std::printf("cut %ld: the store does not open after the power cut\n", trial);
      continue;
    }
    const Values after = store->All();
    long prefix = -1;
    for (long j = static_cast<long>(history.size()) - 1; j >= 0 && prefix < 0; --j)
      if (history[static_cast<size_t>(j)] == after) prefix = j;
    if (prefix < 0 && inFlight && *inFlight == after) prefix = static_cast<long>(history.size());
    if (prefix < 0) {
      ++failures;
      std::printf("cut %ld: the store holds no prefix of the writes (%zu keys)\n", trial, after.size());
      continue;
    }
    writesReturned += static_cast<long>(history.size()) - 1;
    writesKept += std::min<long>(prefix, static_cast<long>(history.size()) - 1);
    tailKept += prefix >= static_cast<long>(history.size()) - 1;
    store->SetInt("after", 1);
    if (store->GetInt("after") != 1) {
      ++failures;
      std::printf("cut %ld: the store takes no write after the cut\n", trial);
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "power cuts %ld (%ld inside a write, %ld reopenings before them): %ld failed (the store did not open, "
      "took no write or held no prefix of the writes); writes kept %ld of %ld that returned (%.1f%%), all "
      "of them in %ld cuts; %.1f s\n",
      trials, midWrite, reopens, failures, writesKept, writesReturned,
      writesReturned ? 100.0 * writesKept / writesReturned : 100.0, tailKept, seconds);
  return failures ? 1 : 0;
}
