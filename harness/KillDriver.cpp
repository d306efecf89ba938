// The game as the kill harness runs it: the automatic player from the boot, headless, with every write of
// the store journalled. With --kill-at-write N the process kills itself inside the Nth write: at the Mth
// write, sync or truncate of a store file that the write makes (--kill-op M, before or after it with
// --kill-before 1|0), or D microseconds after the write began (--kill-delay-us D); if that write returns
// first, at its return.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "app/Game.h"
#include "engine/Log.h"
#include "harness/Journal.h"
#include "harness/KillVfs.h"

int main(int argc, char** argv) {
  std::string dataDir, journal;
  app::Options options;
  options.headless = true;
  options.autoplay = true;
  options.autoplayWrong = 0.1f;
  options.plays = 1000000;
  int killAtWrite = 0, killOp = 0;
  bool killBefore = false;
  long killDelayUs = -1;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string flag = argv[i], value = argv[i + 1];
    if (flag == "--data-dir") dataDir = value;
    if (flag == "--journal") journal = value;
    if (flag == "--seed") options.seed = std::strtoull(value.c_str(), nullptr, 10);
    if (flag == "--plays") options.plays = std::atol(value.c_str());
    if (flag == "--kill-at-write") killAtWrite = std::atoi(value.c_str());
    if (flag == "--kill-delay-us") killDelayUs = std::atol(value.c_str());
    if (flag == "--kill-op") killOp = std::atoi(value.c_str());
    if (flag == "--kill-before") killBefore = value == "1";
  }
  if (dataDir.empty() || journal.empty()) {
    std::fprintf(stderr,
                 "usage: kill_driver --data-dir DIR --journal FILE [--seed N] [--plays N] "
                 "[--kill-at-write N (--kill-op M --kill-before 0|1 | --kill-delay-us D)]\n");
    return 2;
  }
  const int fd = ::open(journal.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return 2;
  options.dataDir = dataDir;
  engine::Log::SetEchoStdout(false);
  harness::InstallKillVfs();
  app::Game game(options);
  auto onWrite = [&](int n, bool returned) {
    if (n != killAtWrite) return;
    if (returned) ::kill(::getpid(), SIGKILL);
    if (killOp > 0) harness::ArmKill(killOp, killBefore);
    if (killDelayUs >= 0)
      std::thread([killDelayUs] {
        std::this_thread::sleep_for(std::chrono::microseconds(killDelayUs));
        ::kill(::getpid(), SIGKILL);
      }).detach();
  };
  // The journal wraps a store of its own on the same file; the game's first one closes here, before any
  // scene has read it.
  game.Rt().SetPrefStore(
      std::make_unique<harness::JournalingPrefStore>(engine::OpenPrefStore(dataDir), fd, onWrite));
  return game.Run();
}
