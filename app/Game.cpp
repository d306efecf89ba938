#include "app/Game.h"

#include <chrono>
#include <cstdio>

#include "app/AutoPlayer.h"
#include "app/CheckData.h"
#include "content/Content.h"
#include "content/DebugScenes.h"
#include "content/GameMainScene.h"
#include "engine/Analytics.h"
#include "engine/Log.h"
#include "engine/ads/AdService.h"
#include "engine/ads/AdSettings.h"
#include "engine/audio/AudioService.h"
#include "engine/render/Renderer.h"
#include "engine/window/FrameClock.h"
#include "engine/window/Window.h"
#include "game/core/GlobalParam.h"
#include "game/core/MyDebug.h"
#include "game/core/PlayerSettings.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace app {

Game::Game(Options options) : options_(std::move(options)) {
  if (!options_.logFile.empty() && !engine::Log::SetFile(options_.logFile))
    engine::Log::Error("Cannot write the log file " + options_.logFile);
  runtime_ = std::make_unique<engine::Runtime>();
  // A run without a window opens no audio device.
  if (options_.headless)
    runtime_->Service<engine::AudioService>().UseBackend(engine::AudioBackendKind::Recording);
  uint64_t seed = options_.seed
                      ? *options_.seed
                      : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  runtime_->random.Seed(seed);
  runtime_->SetPrefStore(engine::OpenPrefStore(options_.dataDir));
  engine::AdSettings ads = engine::AdSettings::FromDataFolder(options_.dataDir);
  if (!options_.ads.empty()) ads.ApplyFlag(options_.ads);
  runtime_->Service<engine::AdService>().Configure(ads);
  runtime_->Service<engine::Analytics>().SetFile(options_.dataDir + "/analytics.jsonl");
  content::RegisterContent(*runtime_, content::AssetFolder(options_.programDir));
}

Game::~Game() {
  window_.reset();
  runtime_.reset();
  engine::Log::SetFile("");
}

int Game::Run() {
  // Broken tables stop the game before it starts, with the lines --check-data prints.
  if (CheckData(ShippedTableFolder(options_.programDir), stderr) != 0) return 1;
  return options_.headless ? RunHeadless() : RunWindow();
}

bool Game::LoadScenes() {
  engine::Runtime& rt = *runtime_;
  // Developer launches: the lanes of a stage without play states, and the automatic player.
  if (options_.autoplay) {
    AutoPlayer::Settings settings;
    settings.wrongRate = options_.autoplayWrong;
    settings.seed = options_.seed.value_or(1);
    autoPlayer_ = std::make_unique<AutoPlayer>(rt, settings);
  }
  if (!options_.lanesStage.empty()) return content::StartLanes(rt, options_.lanesStage);
  if (!options_.scene.empty() && !rt.scenes.Has(options_.scene)) {
    engine::Log::Error("Unknown scene: " + options_.scene);
    return false;
  }
  if (options_.scene.empty()) {
    rt.scenes.LoadImmediately("Boot", engine::LoadMode::Single);
    return true;
  }
  rt.scenes.LoadImmediately("Data", engine::LoadMode::Single);
  rt.scenes.LoadImmediately(options_.scene, engine::LoadMode::Additive);
  return true;
}

int Game::FinishScreenshot() {
  if (options_.screenshot.empty()) return 0;
  return runtime_->Service<engine::Renderer>().SaveScreenshot(options_.screenshot) ? 0 : 1;
}

void Game::ApplyLanguage() {
  if (languageApplied_ || !options_.lang) return;
  // The debug component sets Japanese when it starts; the option goes over that once it has.
  if (MyDebug* debug = GlobalParam::debugData()) {
    debug->changeLang = *options_.lang;
    languageApplied_ = true;
  }
}

bool Game::PlaysDone() const {
  if (!options_.plays) return false;
  long finished = 0;
  for (const auto& event : runtime_->Service<engine::Analytics>().Events())
    if (event.name == "Play Data") ++finished;
  // A play has finished once its result was reported and the map is back.
  return finished >= *options_.plays && runtime_->scenes.GetSceneByName("Map") != nullptr;
}

int Game::RunHeadless() {
  engine::Runtime& rt = *runtime_;
  rt.screen.Resize(options_.screenWidth, options_.screenHeight);
  if (options_.safeArea) rt.screen.safeArea = *options_.safeArea;
  if (!options_.screenshot.empty() && !rt.Service<engine::Renderer>().UseOffscreen()) return 1;
  if (!LoadScenes()) return 2;
  if (options_.debugOverlay) content::AddDebugOverlay(rt);
  // A number of plays runs as long as they take, unless a frame limit is given too.
  const long frames = options_.frames.value_or(options_.plays ? -1 : kDefaultFrames);
  ApplyLanguage();
  for (long i = 0; (frames < 0 || i < frames) && !rt.app.QuitRequested() && !PlaysDone(); ++i) {
    BeforeStep();
    rt.Step(kHeadlessStep);
    ApplyLanguage();
  }
  return FinishScreenshot();
}

int Game::RunWindow() {
  engine::Runtime& rt = *runtime_;
  engine::Window::Settings settings;
  settings.width = options_.windowWidth;
  settings.height = options_.windowHeight;
  PlayerSettings saved(rt.Prefs());
  // The window opens where the player left it; --window and --fullscreen go over that for one run.
  if (auto place = saved.Window(); place && !options_.windowGiven) {
    settings.width = place->width;
    settings.height = place->height;
    settings.position = glm::ivec2(place->x, place->y);
  }
  settings.fullscreen = options_.fullscreen || saved.Fullscreen();
  settings.safeArea = options_.safeArea;
  settings.safeAreaScreen = {options_.screenWidth, options_.screenHeight};
  std::string error;
  window_ = engine::Window::Open(rt, settings, error);
  if (!window_) {
    std::fprintf(stderr,
                 "sushi: no display to open a window on (%s); run with --headless to play without one\n",
                 error.c_str());
    return 1;
  }
  if (!LoadScenes()) return 2;
  if (options_.debugOverlay) content::AddDebugOverlay(rt);
  clock_ = std::make_unique<engine::FrameClock>();
  ApplyLanguage();
#ifdef __EMSCRIPTEN__
  // The browser calls each frame; this call does not return, and the game lives on with the page.
  emscripten_set_main_loop_arg(
      [](void* self) {
        if (!static_cast<Game*>(self)->WindowFrame()) emscripten_cancel_main_loop();
      },
      this, 0, true);
#else
  while (WindowFrame()) clock_->WaitForNextFrame(rt.time.targetFrameRate);
  engine::Window::Placement place = window_->WindowedPlacement();
  saved.SetWindow({place.position.x, place.position.y, place.size.x, place.size.y});
#endif
  return FinishScreenshot();
}

bool Game::WindowFrame() {
  engine::Runtime& rt = *runtime_;
  const long limit = options_.frames.value_or(-1);
  if ((limit >= 0 && windowFrames_ >= limit) || rt.app.QuitRequested() || PlaysDone()) return false;
  const auto start = std::chrono::steady_clock::now();
  if (!window_->PumpEvents()) return false;
  BeforeStep();
  rt.Step(clock_->Tick(rt.time.maximumDeltaTime, rt.time.targetFrameRate));
  ApplyLanguage();
  window_->Present();
  if (onWindowFrame) onWindowFrame(windowFrames_);
  ++windowFrames_;
#ifdef __EMSCRIPTEN__
  if (windowFrames_ == 1) EM_ASM(if (Module.sushiFirstFrame) Module.sushiFirstFrame(););
#endif
  frameTimes_.Add(std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count());
  return true;
}

void Game::BeforeStep() {
  if (autoPlayer_) autoPlayer_->Step();
}

int PrintPrefs(const std::string& dataDir) {
  auto store = engine::OpenPrefStore(dataDir);
  for (auto& [key, value] : store->All()) std::printf("%s=%d\n", key.c_str(), value);
  return 0;
}

}  // namespace app
