#include <SDL.h>

#include <cstdio>

#include "app/Game.h"
#include "app/Options.h"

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
  if (parsed.options.printPrefs) return app::PrintPrefs(parsed.options.dataDir);
  app::Game game(parsed.options);
  return game.Run();
}
