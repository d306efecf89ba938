#include "app/Game.h"

#include <chrono>
#include <cstdio>

#include "content/Content.h"
#include "engine/Log.h"
#include "engine/audio/AudioService.h"

namespace app {

Game::Game(Options options) : options_(std::move(options)) {
  if (!options_.logFile.empty() && !engine::Log::SetFile(options_.logFile))
    engine::Log::Error("Cannot write the log file " + options_.logFile);
  runtime_ = std::make_unique<engine::Runtime>();
  // A run without a window opens no audio device.
  if (options_.headless) runtime_->Service<engine::AudioService>().UseBackend(engine::AudioBackendKind::Recording);
  uint64_t seed = options_.seed ? *options_.seed
                                : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  runtime_->random.Seed(seed);
  runtime_->SetPrefStore(engine::OpenPrefStore(options_.dataDir));
  content::RegisterContent(*runtime_);
}

Game::~Game() {
  runtime_.reset();
  engine::Log::SetFile("");
}

int Game::Run() {
  engine::Runtime& rt = *runtime_;
  rt.scenes.LoadImmediately("Data", engine::LoadMode::Single);
  long frames = options_.frames.value_or(kDefaultFrames);
  for (long i = 0; i < frames && !rt.app.QuitRequested(); ++i) rt.Step(kHeadlessStep);
  return 0;
}

int PrintPrefs(const std::string& dataDir) {
  auto store = engine::OpenPrefStore(dataDir);
  for (auto& [key, value] : store->All()) std::printf("%s=%d\n", key.c_str(), value);
  return 0;
}

}  // namespace app
