#include "app/Game.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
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
#include "engine/LogService.h"
#include "engine/ads/AdService.h"
#include "engine/ads/AdSettings.h"
#include "engine/audio/AudioService.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/replay/ReplayInputSource.h"
#include "engine/replay/ReplayRecorder.h"
#include "engine/window/FrameClock.h"
#include "engine/window/Window.h"
#include "game/core/GlobalParam.h"
#include "game/core/MyDebug.h"
#include "game/core/PlayerSettings.h"

#ifndef SUSHI_VERSION
#define SUSHI_VERSION "dev"
#endif

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace app {
namespace {

std::string Real(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

// The settings of the local ad service that decide what it answers and when.
std::string AdFlag(const engine::AdSettings& a) {
  return "fill=" + Real(a.fill) + ",fail=" + Real(a.fail) + ",latency=" + Real(a.latency) +
         ",sync=" + (a.sync ? "1" : "0") + ",seed=" + std::to_string(a.seed) +
         ",rewarded_seconds=" + Real(a.rewardedSeconds) +
         ",interstitial_seconds=" + Real(a.interstitialSeconds) + ",reward_amount=" + Real(a.rewardAmount);
}

std::string ReplayFileName() {
  auto now = std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  long ms = static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d-%03ld", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
  return buf;
}

}  // namespace

Game::Game(Options options) : options_(std::move(options)) {
  if (!options_.logFile.empty() && !engine::Log::SetFile(options_.logFile))
    engine::Log::Error("Cannot write the log file " + options_.logFile);
  if (!options_.replay.empty()) {
    replay_ = engine::Replay::Load(options_.replay, replayError_);
    if (replay_) {
      // The run starts as the recorded one did; nothing of it reaches the data folder.
      options_.seed = replay_->seed;
      options_.scene = replay_->Setting("scene");
      options_.lanesStage = replay_->Setting("lanes");
      std::string lang = replay_->Setting("lang");
      options_.lang.reset();
      if (!lang.empty())
        options_.lang = lang == "ja" ? engine::SystemLanguage::Japanese : engine::SystemLanguage::English;
      options_.autoplay = false;
      options_.plays.reset();
      options_.frames = replay_->FrameCount();
      options_.recordReplays = false;
      replayStart_ = std::atol(replay_->Note("play_start").c_str());
    }
  }
  runtime_ = std::make_unique<engine::Runtime>();
  // A run without a window opens no audio device.
  if (options_.headless)
    runtime_->Service<engine::AudioService>().UseBackend(engine::AudioBackendKind::Recording);
  uint64_t seed = options_.seed
                      ? *options_.seed
                      : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  runtime_->random.Seed(seed);
  engine::AdSettings ads;
  if (replay_) {
    auto store = std::make_unique<engine::MemoryPrefStore>();
    for (auto& [key, value] : replay_->store) store->SetInt(key, value);
    runtime_->SetPrefStore(std::move(store));
    if (auto error = ads.ApplyFlag(replay_->Setting("ads")))
      engine::Log::Error(options_.replay + ": the ad settings: " + *error);
  } else {
    runtime_->SetPrefStore(engine::OpenPrefStore(options_.dataDir));
    ads = engine::AdSettings::FromDataFolder(options_.dataDir, runtime_->Service<engine::LogService>());
    if (!options_.ads.empty()) ads.ApplyFlag(options_.ads);
    runtime_->Service<engine::Analytics>().SetFile(options_.dataDir + "/analytics.jsonl");
  }
  runtime_->Service<engine::AdService>().Configure(ads);
  content::RegisterContent(*runtime_, content::AssetFolder(options_.programDir));
  watcher_ = std::make_unique<PlayWatcher>(*runtime_);
  if (options_.recordReplays) {
    engine::Replay header;
    header.build = SUSHI_VERSION;
    header.seed = seed;
    header.store = runtime_->Prefs().All();
    header.settings = {{"ads", AdFlag(ads)}};
    if (!options_.scene.empty()) header.settings.emplace_back("scene", options_.scene);
    if (!options_.lanesStage.empty()) header.settings.emplace_back("lanes", options_.lanesStage);
    if (options_.lang)
      header.settings.emplace_back("lang", *options_.lang == engine::SystemLanguage::Japanese ? "ja" : "en");
    pendingHeader_ = std::move(header);
  }
}

Game::~Game() {
  window_.reset();
  recorder_.reset();
  watcher_.reset();
  runtime_.reset();
  engine::Log::SetFile("");
}

int Game::Run() {
  if (!options_.replay.empty() && !replay_) {
    std::fprintf(stderr, "sushi: %s\n", replayError_.c_str());
    return 2;
  }
  if (replay_ && replay_->build != SUSHI_VERSION)
    engine::Log::Warning(options_.replay + " was recorded by build " + replay_->build + ", this is " +
                         SUSHI_VERSION + ": it may play differently");
  // Broken tables stop the game before it starts, with the lines --check-data prints.
  if (CheckData(ShippedTableFolder(options_.programDir), stderr) != 0) return 1;
  int code = options_.headless ? RunHeadless() : RunWindow();
  return replay_ && code == 0 ? FinishReplay() : code;
}

void Game::StartRecording() {
  if (!pendingHeader_) return;
  recorder_ = std::make_unique<engine::ReplayRecorder>(*runtime_, std::move(*pendingHeader_));
  pendingHeader_.reset();
}

void Game::StepFrame(float unscaledDelta) {
  engine::Runtime& rt = *runtime_;
  if (replay_) {
    for (auto& [frame, paused] : replay_->pauses)
      if (frame == stepped_) rt.NotifyApplicationPause(paused);
    unscaledDelta = replay_->frameTimes[static_cast<std::size_t>(stepped_)];
  }
  BeforeStep();
  rt.Step(unscaledDelta);
  ApplyLanguage();
  if (std::optional<PlayRecord> play = watcher_->Observe(stepped_)) {
    if (recorder_) SaveReplay(*play);
    if (replay_ && play->startFrame == replayStart_) replayedPlay_ = std::move(play);
  }
  ++stepped_;
}

void Game::SaveReplay(const PlayRecord& play) {
  namespace fs = std::filesystem;
  engine::Replay replay = recorder_->Recorded();
  NotePlay(replay, play);
  fs::path folder = fs::path(options_.dataDir) / "replays";
  std::error_code ec;
  fs::create_directories(folder, ec);
  std::string name = ReplayFileName() + (play.errors.empty() ? "" : "-error") + ".replay";
  std::string error;
  if (!replay.Save((folder / name).string(), error)) {
    engine::Log::Warning("The play's replay was not kept: " + error);
    return;
  }
  written_.push_back((folder / name).string());
  // The newest are kept; names sort by time.
  std::vector<fs::path> all;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.path().extension() == ".replay") all.push_back(entry.path());
  std::sort(all.begin(), all.end());
  for (std::size_t i = 0; i + kKeptReplays < all.size(); ++i) fs::remove(all[i], ec);
}

std::optional<std::string> Game::ReplayDifference() const {
  if (!replay_) return std::nullopt;
  if (!replayedPlay_)
    return "the play that started at frame " + std::to_string(replayStart_) + " did not end by frame " +
           std::to_string(stepped_);
  return FirstDifference(*replay_, *replayedPlay_);
}

int Game::FinishReplay() {
  std::optional<std::string> difference = ReplayDifference();
  if (replayedPlay_)
    std::printf("replay %s: %s\n", options_.replay.c_str(), replayedPlay_->Summary().c_str());
  if (difference) {
    std::printf("replay %s: differs from the recording: %s\n", options_.replay.c_str(), difference->c_str());
    return 3;
  }
  std::printf("replay %s: as recorded\n", options_.replay.c_str());
  return 0;
}

void NotePlay(engine::Replay& replay, const PlayRecord& play) {
  replay.notes.emplace_back("play_start", std::to_string(play.startFrame));
  replay.notes.emplace_back("play_end", std::to_string(play.endFrame));
  replay.notes.emplace_back("stage", play.stage);
  for (const PlayRecord::Change& c : play.trace)
    replay.notes.emplace_back(c.what, std::to_string(c.frame) + " " + c.value);
  replay.notes.emplace_back("final_score", std::to_string(play.score));
  replay.notes.emplace_back("chain", std::to_string(play.chain));
  replay.notes.emplace_back("cleared_quests", std::to_string(play.clearedQuests));
  for (const std::string& e : play.errors) replay.notes.emplace_back("error", e);
}

std::optional<std::string> FirstDifference(const engine::Replay& recorded, const PlayRecord& play) {
  engine::Replay replayed;
  NotePlay(replayed, play);
  const auto& a = recorded.notes;
  const auto& b = replayed.notes;
  auto frameOf = [](const std::pair<std::string, std::string>& note) {
    return note.first == "state" || note.first == "score" || note.first == "chain"
               ? note.second.substr(0, note.second.find(' '))
               : "";
  };
  for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    if (i < a.size() && i < b.size() && a[i] == b[i]) continue;
    std::string was = i < a.size() ? a[i].first + " " + a[i].second : "nothing";
    std::string is = i < b.size() ? b[i].first + " " + b[i].second : "nothing";
    std::string frame = i < a.size() ? frameOf(a[i]) : "";
    if (i < b.size() && !frameOf(b[i]).empty() &&
        (frame.empty() || std::atol(frameOf(b[i]).c_str()) < std::atol(frame.c_str())))
      frame = frameOf(b[i]);
    return (frame.empty() ? std::string("at the end") : "first at frame " + frame) + ": recorded " + was +
           ", replayed " + is;
  }
  return std::nullopt;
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
  UseReplayInput();
  engine::FrameStats& stats = rt.Service<engine::FrameStats>();
  for (long i = 0; (frames < 0 || i < frames) && !rt.app.QuitRequested() && !PlaysDone(); ++i) {
    stats.BeginFrame();
    StepFrame(kHeadlessStep);
    stats.EndFrame();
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
  settings.pauses = !replay_;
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
  UseReplayInput();
#ifdef __EMSCRIPTEN__
  // The browser calls each frame; this call does not return, and the game lives on with the page.
  emscripten_set_main_loop_arg(
      [](void* self) {
        if (!static_cast<Game*>(self)->WindowFrame()) emscripten_cancel_main_loop();
      },
      this, 0, true);
#else
  while (WindowFrame())
    if (!replay_ || stepped_ >= replayStart_) clock_->WaitForNextFrame(rt.time.targetFrameRate);
  engine::Window::Placement place = window_->WindowedPlacement();
  saved.SetWindow({place.position.x, place.position.y, place.size.x, place.size.y});
#endif
  return Finish();
}

bool Game::WindowFrame() {
  engine::Runtime& rt = *runtime_;
  const long limit = options_.frames.value_or(-1);
  if ((limit >= 0 && windowFrames_ >= limit) || rt.app.QuitRequested() || PlaysDone()) return false;
  const auto start = std::chrono::steady_clock::now();
  if (!window_->PumpEvents()) return false;
  engine::FrameStats& stats = rt.Service<engine::FrameStats>();
  stats.BeginFrame();
  // Whole microseconds: the replay keeps them short.
  StepFrame(
      engine::Replay::ToWholeMicroseconds(clock_->Tick(rt.time.maximumDeltaTime, rt.time.targetFrameRate)));
  // A replay runs on to its play's start without drawing.
  if (replay_ && stepped_ < replayStart_) {
    stats.EndFrame();
    ++windowFrames_;
    return true;
  }
  const auto presentStart = std::chrono::steady_clock::now();
  window_->Present();
  stats.AddDrawTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - presentStart).count());
  stats.EndFrame();
  if (onWindowFrame) onWindowFrame(windowFrames_);
  ++windowFrames_;
#ifdef __EMSCRIPTEN__
  if (windowFrames_ == 1) EM_ASM(if (Module.sushiFirstFrame) Module.sushiFirstFrame(););
#endif
  frameTimes_.Add(std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count());
  return true;
}

void Game::UseReplayInput() {
  if (replay_)
    runtime_->Service<engine::Input>().SetSource(
        std::make_shared<engine::ReplayInputSource>(*replay_, *runtime_));
  StartRecording();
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
