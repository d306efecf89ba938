#include "app/Game.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/AutoPlayer.h"
#include "app/CheckData.h"
#include "content/Content.h"
#include "content/DebugScenes.h"
#include "content/GameMainScene.h"
#include "engine/Analytics.h"
#include "engine/FrameStats.h"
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

int Game::Finish() {
  if (options_.stats) std::fputs(runtime_->Service<engine::FrameStats>().Report().c_str(), stdout);
  if (options_.screenshot.empty()) return 0;
  return runtime_->Service<engine::Renderer>().SaveScreenshot(options_.screenshot) ? 0 : 1;
}

void Game::ApplyLanguage() {
  if (languageApplied_ || !options_.lang) return;
  // The debug component sets Japanese when it starts; the option goes over that once it has.
  if (MyDebug* debug = GlobalParam::debugData(*runtime_)) {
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
  engine::FrameStats& stats = rt.Service<engine::FrameStats>();
  for (long i = 0; (frames < 0 || i < frames) && !rt.app.QuitRequested() && !PlaysDone(); ++i) {
    stats.BeginFrame();
    BeforeStep();
    rt.Step(kHeadlessStep);
    stats.EndFrame();
    ApplyLanguage();
  }
  return Finish();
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
  std::unique_ptr<engine::Window> window = engine::Window::Open(rt, settings, error);
  if (!window) {
    std::fprintf(stderr,
                 "sushi: no display to open a window on (%s); run with --headless to play without one\n",
                 error.c_str());
    return 1;
  }
  if (!LoadScenes()) return 2;
  if (options_.debugOverlay) content::AddDebugOverlay(rt);
  engine::FrameClock clock;
  const long limit = options_.frames.value_or(-1);
  ApplyLanguage();
  engine::FrameStats& stats = rt.Service<engine::FrameStats>();
  for (long i = 0; (limit < 0 || i < limit) && !rt.app.QuitRequested() && !PlaysDone(); ++i) {
    if (!window->PumpEvents()) break;
    stats.BeginFrame();
    BeforeStep();
    rt.Step(clock.Tick(rt.time.maximumDeltaTime, rt.time.targetFrameRate));
    ApplyLanguage();
    const auto presentStart = std::chrono::steady_clock::now();
    window->Present();
    stats.AddDrawTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - presentStart).count());
    stats.EndFrame();
    if (onWindowFrame) onWindowFrame(i);
    clock.WaitForNextFrame(rt.time.targetFrameRate);
  }
  engine::Window::Placement place = window->WindowedPlacement();
  saved.SetWindow({place.position.x, place.position.y, place.size.x, place.size.y});
  return Finish();
}

void Game::BeforeStep() {
  if (autoPlayer_) autoPlayer_->Step();
}

int PrintPrefs(const std::string& dataDir) {
  // Reads only: nothing is created, moved aside or written.
  engine::SqlitePrefStore::OpenSettings settings;
  settings.readOnly = true;
  const std::string path = (std::filesystem::path(dataDir) / "prefs.db").string();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    std::fprintf(stderr, "sushi: no saved progress in %s (%s)\n", dataDir.c_str(),
                 ec ? ec.message().c_str() : "there is no prefs.db");
    return 1;
  }
  auto store = engine::SqlitePrefStore::Open(path, settings);
  if (!store) return 1;
  for (auto& [key, value] : store->All())
    std::printf("%s=%lld\n", key.c_str(), static_cast<long long>(value));
  return 0;
}

}  // namespace app
