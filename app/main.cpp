#include <SDL.h>

#include <cstdio>

#include "app/CheckData.h"
#include "app/Game.h"
#include "app/Options.h"
#include "app/Simulator.h"

int main(int argc, char** argv) {
  app::ParseResult parsed = app::ParseOptions(argc, argv);
  if (parsed.exitCode) {
    std::fputs(parsed.message.c_str(), *parsed.exitCode == 0 ? stdout : stderr);
    return *parsed.exitCode;
  }
  // An installed game finds its assets beside its own folder.
  if (char* base = SDL_GetBasePath()) {
    parsed.options.programDir = base;
    SDL_free(base);
  }
  const app::Options& options = parsed.options;
  if (options.printPrefs) return app::PrintPrefs(options.dataDir);
  if (options.checkDataDir)
    return app::CheckData(
        options.checkDataDir->empty() ? app::ShippedTableFolder(options.programDir) : *options.checkDataDir,
        stdout);
  if (options.simulateWorker) return app::RunSimulationWorker(options);
  if (options.simulate) return app::Simulate(options, argv[0]);
  app::Game game(parsed.options);
  return game.Run();
}
