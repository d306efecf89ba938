#include <SDL.h>

#include <cstdio>

#include "app/CheckData.h"
#include "app/Game.h"
#include "app/Options.h"
#include "app/Simulator.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <string>

#include "app/PageProbe.h"
#include "engine/window/Window.h"

namespace {
// The page's game: it lives as long as the page, past main's return into the browser's frame loop.
app::Game* pageGame = nullptr;
}  // namespace

/// For the page's tests: the state of the game as JSON (see PageProbe); `frameTimes` adds the window's
/// frame times.
extern "C" EMSCRIPTEN_KEEPALIVE const char* sushi_probe(int frameTimes) {
  static std::string json;
  if (!pageGame) return "{}";
  engine::Window* window = pageGame->GameWindow();
  app::PageProbe::ToPage toPage = [window](glm::vec2 screen) {
    if (!window) return screen;
    SDL_Rect area = window->ScreenArea();
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window->Handle(), &ww, &wh);
    SDL_GetRendererOutputSize(window->Renderer(), &dw, &dh);
    if (dw <= 0 || dh <= 0) return screen;
    return glm::vec2((float(area.x) + screen.x) * float(ww) / float(dw),
                     (float(area.y) + float(area.h) - screen.y) * float(wh) / float(dh));
  };
  json = app::PageProbe::Describe(pageGame->Rt(), toPage, pageGame->WindowFrames(),
                                  frameTimes ? &pageGame->WindowFrameTimes().Ms() : nullptr);
  return json.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE void sushi_clear_frame_times() {
  if (pageGame) pageGame->WindowFrameTimes().Clear();
}
#endif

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
#ifdef __EMSCRIPTEN__
  pageGame = new app::Game(parsed.options);
  return pageGame->Run();
#else
  app::Game game(parsed.options);
  return game.Run();
#endif
}
