/*
 * Takes the program from its options to an exit code, in a window or without one, and records
 * plays or replays one. The constructor sets up the runtime, Run checks the tables, and
 * RunHeadless or RunWindow loads the scenes and calls StepFrame until a limit or a quit. When the
 * play's main scene activates, OnPlayStarting either restarts the recorder or puts the recorded
 * state back. The watcher reports a finished play to StepFrame, which saves it or keeps it for
 * FinishReplay to compare. stepped_ counts the frames for all of this: recorded pauses, frame
 * times and the start of a play are matched against it.
 */
#include "app/Game.h"

#include <algorithm>
#include <charconv>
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
#include "engine/ParticleSystem.h"
#include "engine/ads/AdService.h"
#include "engine/ads/AdSettings.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/replay/ReplayInputSource.h"
#include "engine/replay/ReplayRecorder.h"
#include "engine/window/FrameClock.h"
#include "engine/window/Window.h"
#include "game/core/GlobalParam.h"
#include "game/core/MultiSceneLoader.h"
#include "game/core/MyDebug.h"
#include "game/core/PlayerMisc.h"
#include "game/core/PlayerSettings.h"
#include "game/data/QuestData.h"

#ifndef SUSHI_VERSION
#define SUSHI_VERSION "dev"
#endif

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace app {
namespace {

// Seventeen significant digits bring a double back exactly, so a replay's ad settings equal the
// recorded ones.
std::string Real(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

// The settings of the local ad service that decide what it answers and when.
std::string AdFlag(const engine::AdSettings& a) {
  // The constructor gives this text back to ApplyFlag when it replays, so the keys and the form
  // must stay what that reads.
  return "fill=" + Real(a.fill) + ",fail=" + Real(a.fail) + ",latency=" + Real(a.latency) +
         ",sync=" + (a.sync ? "1" : "0") + ",seed=" + std::to_string(a.seed) +
         ",rewarded_seconds=" + Real(a.rewardedSeconds) +
         ",interstitial_seconds=" + Real(a.interstitialSeconds) + ",reward_amount=" + Real(a.rewardAmount);
}

// A vector as three shortest exact reals, and back.
std::string Vec(glm::vec3 v) {
  std::string out;
  for (int i = 0; i < 3; ++i) {
    char buf[32];
    // Gives the shortest text that reads back to the same float: (0.1, -2, 3.5) becomes "0.1 -2
    // 3.5".
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v[i]);
    out += (i ? " " : "") + std::string(buf, ec == std::errc() ? end : buf);
  }
  return out;
}

// Reads into a local vector and assigns it only after all three numbers parsed. Empty or broken
// text leaves `v` as it was, so a replay without the setting keeps the game's own value.
void ReadVec(const std::string& text, glm::vec3& v) {
  const char* p = text.data();
  const char* end = text.data() + text.size();
  glm::vec3 read;
  // from_chars does not skip leading spaces, so they are stepped over before each number.
  for (int i = 0; i < 3; ++i) {
    while (p < end && *p == ' ') ++p;
    auto [next, ec] = std::from_chars(p, end, read[i]);
    if (ec != std::errc()) return;
    p = next;
  }
  v = read;
}

// UTC with zero-padded fields from the year down to milliseconds, so that names sort by time;
// SaveReplay relies on this to find the oldest files.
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
    // A replay that fails to load leaves replay_ empty and its reason in replayError_; Run reports
    // it, since a constructor has no exit code to give.
    replay_ = engine::Replay::Load(options_.replay, replayError_);
    if (replay_) {
      // The play starts as the recorded one did; nothing of it reaches the data folder.
      options_.scene.clear();
      options_.lanesStage.clear();
      std::string lang = replay_->Setting("lang");
      options_.lang.reset();
      if (!lang.empty())
        options_.lang = lang == "ja" ? engine::SystemLanguage::Japanese : engine::SystemLanguage::English;
      options_.autoplay = false;
      options_.plays.reset();
      // Both loops stop at this count, which StepFrame relies on when it indexes the recorded
      // frame times by stepped_.
      options_.frames = replay_->FrameCount();
      options_.recordReplays = false;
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
    // The recorded values go into a store in memory, so what the replayed play saves does not
    // touch the player's own progress.
    auto store = std::make_unique<engine::MemoryPrefStore>();
    for (auto& [key, value] : replay_->store) store->SetInt(key, value);
    runtime_->SetPrefStore(std::move(store));
    if (auto error = ads.ApplyFlag(replay_->Setting("ads")))
      engine::Log::Error(options_.replay + ": the ad settings: " + *error);
  } else {
    runtime_->SetPrefStore(engine::OpenPrefStore(options_.dataDir));
    // The folder's settings come first and the option's flag is applied over them.
    ads = engine::AdSettings::FromDataFolder(options_.dataDir, runtime_->Service<engine::LogService>());
    if (!options_.ads.empty()) ads.ApplyFlag(options_.ads);
    runtime_->Service<engine::Analytics>().SetFile(options_.dataDir + "/analytics.jsonl");
  }
  runtime_->Service<engine::AdService>().Configure(ads);
  content::RegisterContent(*runtime_, content::AssetFolder(options_.programDir));
  watcher_ = std::make_unique<PlayWatcher>(*runtime_);
  if (options_.recordReplays) {
    // Only the header is prepared here. The recorder itself is made by StartRecording, once the
    // scenes are loaded and the input source is set.
    engine::Replay header;
    header.build = SUSHI_VERSION;
    pendingHeader_ = std::move(header);
  }
  if (replay_ || options_.recordReplays)
    runtime_->scenes.onActivating = [this](const std::string& name) {
      if (name == kPlayScene) OnPlayStarting();
    };
}

// The window, the recorder and the watcher were built on the runtime, so they go before it. The
// log file is closed last and still takes what the runtime logs while it is torn down.
Game::~Game() {
  window_.reset();
  recorder_.reset();
  watcher_.reset();
  runtime_.reset();
  engine::Log::SetFile("");
}

// Returns 0 on success; 1 for broken tables, no window or a failed screenshot; 2 for an unreadable
// replay or scenes that cannot be loaded; 3 for a replay that differs.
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
  // The comparison runs only after a run that ended well; otherwise its own code is kept, as there
  // may be no play to compare.
  return replay_ && code == 0 ? FinishReplay() : code;
}

void Game::StartRecording() {
  // Nothing is pending when recording is off or a replay runs, and the reset below makes a second
  // call do nothing.
  if (!pendingHeader_) return;
  recorder_ = std::make_unique<engine::ReplayRecorder>(*runtime_, std::move(*pendingHeader_));
  pendingHeader_.reset();
}

// Takes down the state a play depends on at its start: generator positions, clocks, saved values
// and settings. OnPlayStarting and LoadReplayScenes put it back by the same keys, so a new entry
// here needs its reader there.
engine::Replay Game::PlayStartHeader() {
  engine::Runtime& rt = *runtime_;
  engine::Replay header;
  header.build = SUSHI_VERSION;
  header.start.random = rt.random.GetPosition();
  header.start.adRandom = rt.Service<engine::AdService>().GeneratorPosition();
  header.start.particleSeeds = engine::ParticleSystem::NextSeed(rt);
  header.start.frameCount = rt.time.frameCount;
  header.start.time = rt.time.time;
  header.start.unscaledTime = rt.time.unscaledTime;
  header.start.realtimeSinceStartup = rt.time.realtimeSinceStartup;
  header.start.timeScale = rt.time.timeScale;
  header.store = rt.Prefs().All();
  header.settings = {{"ads", AdFlag(rt.Service<engine::AdService>().Settings())},
                     {"lang", MyDebug::IsJapanese(rt) ? "ja" : "en"}};
  for (int i = 0; i < rt.scenes.SceneCount(); ++i)
    if (MultiSceneLoader::IsStageScene(rt.scenes.GetSceneAt(i)->Name()))
      header.settings.emplace_back("stage", rt.scenes.GetSceneAt(i)->Name());
  if (QuestData* quests = GlobalParam::questData(rt); quests && quests->currentQuest)
    header.settings.emplace_back("quest", std::to_string(quests->currentQuest->id));
  if (PlayerMisc* misc = GlobalParam::playerMisc(rt))
    header.settings.emplace_back("interstitial_count", std::to_string(misc->interstitialCount));
  // Written as the count, a space and the clip, such as "2 click". The reader's atoi stops at the
  // space and the rest is the clip, so the clip's name may contain spaces itself.
  if (engine::RecordingAudioBackend* audio = rt.Service<engine::AudioService>().Recorder())
    if (const auto& fault = audio->PendingFault())
      header.settings.emplace_back("audio_fault", std::to_string(fault->playsLeft) + " " + fault->clip);
  if (GlobalParam* registry = GlobalParam::instance(rt)) {
    header.settings.emplace_back("limit1", Vec(registry->vlimit1));
    header.settings.emplace_back("limit2", Vec(registry->vlimit2));
    header.settings.emplace_back("limit_size", Vec(registry->vlimitSize));
  }
  return header;
}

// Runs from the scene loader's activation hook, when the play's main scene comes up. The state
// must be taken or put back at this same point in both modes, or the generators would be out of
// step from the first draw.
void Game::OnPlayStarting() {
  engine::Runtime& rt = *runtime_;
  if (onPlayStart) onPlayStart();
  if (recorder_) {
    // Restarted for each play, with the state of this moment as its header, so a saved replay does
    // not have to run through the boot and the map.
    recorder_->Restart(PlayStartHeader());
    rt.Service<engine::AdService>().RecordDeliveries();
    // stepped_ goes up at the end of StepFrame, so here it is still the number of the frame in
    // which the play starts.
    playStartFrame_ = stepped_;
    return;
  }
  // The state is put back for an activation in the first replayed frame only. A later one, such as
  // a retry, must go on with the clocks and generators as they have become.
  if (!replay_ || stepped_ != 0) return;
  // The recorded state the play's main scene starts from, as its first frame reaches it.
  const engine::Replay::Start& start = replay_->start;
  rt.random.SetPosition(start.random);
  rt.Service<engine::AdService>().SetGeneratorPosition(start.adRandom);
  // The ads answer as they did, when they did.
  std::vector<engine::AdDelivery> deliveries;
  // The detail of a recorded event is the error text of the delivery it came from; SaveReplay
  // makes the opposite step.
  for (const engine::Replay::Event& e : replay_->events) deliveries.push_back({e.frame, e.what, e.detail});
  rt.Service<engine::AdService>().PlayBack(std::move(deliveries));
  engine::ParticleSystem::SetNextSeed(rt, start.particleSeeds);
  rt.time.frameCount = start.frameCount;
  rt.time.time = start.time;
  rt.time.unscaledTime = start.unscaledTime;
  rt.time.realtimeSinceStartup = start.realtimeSinceStartup;
  rt.time.timeScale = start.timeScale;
  // A test's failing audio device fails again where it did.
  if (std::string fault = replay_->Setting("audio_fault"); !fault.empty())
    if (engine::RecordingAudioBackend* audio = rt.Service<engine::AudioService>().Recorder())
      audio->SetFault(
          engine::RecordingAudioBackend::Fault{fault.substr(fault.find(' ') + 1), std::atoi(fault.c_str())});
  if (GlobalParam* registry = GlobalParam::instance(rt)) {
    ReadVec(replay_->Setting("limit1"), registry->vlimit1);
    ReadVec(replay_->Setting("limit2"), registry->vlimit2);
    ReadVec(replay_->Setting("limit_size"), registry->vlimitSize);
  }
}

bool Game::LoadReplayScenes() {
  engine::Runtime& rt = *runtime_;
  const std::string stage = replay_->Setting("stage");
  // The name comes from a file, so it must both look like a stage and be known to this build
  // before anything is loaded.
  if (!MultiSceneLoader::IsStageScene(stage) || !rt.scenes.Has(stage)) {
    engine::Log::Error(options_.replay + ": the replay names no stage scene of this build (\"" + stage +
                       "\")");
    return false;
  }
  // As the map leaves it for a play: the registry and its tables, the stage scene waiting for the play,
  // the quest and the count of plays since the last interstitial; then the play's main scene at the end of
  // the first frame, as the recorded one arrived.
  rt.scenes.LoadImmediately("Data", engine::LoadMode::Single);
  // Stepped directly and not through StepFrame: stepped_ stays 0, and the first recorded frame
  // time and pause are still to come.
  rt.Step(kHeadlessStep);
  rt.scenes.LoadImmediately(stage, engine::LoadMode::Additive);
  ApplyLanguage();
  if (QuestData* quests = GlobalParam::questData(rt); quests && !replay_->Setting("quest").empty())
    quests->currentQuest = quests->Find(std::atoi(replay_->Setting("quest").c_str()));
  if (PlayerMisc* misc = GlobalParam::playerMisc(rt))
    misc->interstitialCount = std::atoi(replay_->Setting("interstitial_count").c_str());
  // A recording that began while the application was paused has to begin so here too, before the
  // play's scene is activated.
  if (replay_->start.paused) rt.NotifyApplicationPause(true);
  rt.scenes.LoadScene(kPlayScene, engine::LoadMode::Single);
  return true;
}

// One frame in a fixed order: recorded pauses, the automatic player's input, the runtime's step,
// then the language and the watcher. When replaying, the caller's frame time is replaced by the
// recorded one.
void Game::StepFrame(float unscaledDelta) {
  engine::Runtime& rt = *runtime_;
  if (replay_) {
    for (auto& [frame, paused] : replay_->pauses)
      if (frame == stepped_) rt.NotifyApplicationPause(paused);
    unscaledDelta = replay_->frameTimes[static_cast<std::size_t>(stepped_)];
  }
  // The automatic player queues its events before the step, so that the step can still take them
  // in this frame.
  BeforeStep();
  rt.Step(unscaledDelta);
  ApplyLanguage();
  if (std::optional<PlayRecord> play = watcher_->Observe(stepped_)) {
    // Saved only if the play began where the recorder was last restarted; with another start, the
    // header would not belong to this play.
    if (recorder_ && play->startFrame == playStartFrame_) SaveReplay(*play);
    // The replayed play is the one that starts in the first frame; a further play within the
    // recorded frames is not compared.
    if (replay_ && play->startFrame == 0) replayedPlay_ = std::move(play);
  }
  ++stepped_;
}

// Joins the recorded input, the ad deliveries and the play's notes into one file, then deletes the
// oldest replays beyond the limit. A failed save is logged and leaves the older files alone.
void Game::SaveReplay(const PlayRecord& play) {
  namespace fs = std::filesystem;
  engine::Replay replay = recorder_->Recorded();
  for (const engine::AdDelivery& d : runtime_->Service<engine::AdService>().Deliveries())
    replay.events.push_back({d.frame, d.what, d.error});
  NotePlay(replay, play);
  fs::path folder = fs::path(options_.dataDir) / "replays";
  std::error_code ec;
  // An error here is not reported on its own; it shows when Save cannot write into the folder.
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
  // Adding on the left avoids an unsigned subtraction that would wrap with few files. With 5 files
  // and 3 to keep, indexes 0 and 1 are removed.
  for (std::size_t i = 0; i + kKeptReplays < all.size(); ++i) fs::remove(all[i], ec);
}

std::optional<std::string> Game::ReplayDifference() const {
  if (!replay_) return std::nullopt;
  if (!replayedPlay_) return "the play did not end by frame " + std::to_string(stepped_);
  return FirstDifference(*replay_, *replayedPlay_);
}

// Prints the play's summary and errors even when it matches, since a recording that ended in
// errors is expected to end in them again. Only a difference changes the exit code.
int Game::FinishReplay() {
  std::optional<std::string> difference = ReplayDifference();
  if (replayedPlay_) {
    std::printf("replay %s: %s\n", options_.replay.c_str(), replayedPlay_->Summary().c_str());
    for (const std::string& e : replayedPlay_->errors)
      std::printf("replay %s: error at %s\n", options_.replay.c_str(), e.c_str());
  }
  if (difference) {
    std::printf("replay %s: differs from the recording: %s\n", options_.replay.c_str(), difference->c_str());
    return 3;
  }
  std::printf("replay %s: as recorded\n", options_.replay.c_str());
  return 0;
}

// Frames are counted from the play's start: a play over frames 100 to 399 notes 300 frames, and a
// change in frame 130 is kept as 30. That makes plays comparable wherever they began.
void NotePlay(engine::Replay& replay, const PlayRecord& play) {
  replay.notes.emplace_back("stage", play.stage);
  replay.notes.emplace_back("frames", std::to_string(play.endFrame - play.startFrame + 1));
  for (const PlayRecord::Change& c : play.trace)
    replay.trace.push_back({c.frame - play.startFrame, c.what, c.value});
  replay.notes.emplace_back("final_score", std::to_string(play.score));
  replay.notes.emplace_back("chain", std::to_string(play.chain));
  replay.notes.emplace_back("cleared_quests", std::to_string(play.clearedQuests));
  for (const std::string& e : play.errors) replay.notes.emplace_back("error", e);
}

// The replayed play goes through NotePlay as the recorded one did, so both sides list the same
// notes in the same order. The trace is compared before the notes, because its first difference
// lies nearer to the cause than a different final score.
std::optional<std::string> FirstDifference(const engine::Replay& recorded, const PlayRecord& play) {
  engine::Replay replayed;
  NotePlay(replayed, play);
  const auto& a = recorded.trace;
  const auto& b = replayed.trace;
  auto text = [](const engine::Replay::Change& c) { return c.what + " " + c.value; };
  for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    if (i < a.size() && i < b.size() && a[i] == b[i]) continue;
    // Names the earlier of the two frames: a change recorded at 40 and replayed at 38 is reported
    // at 38. If one trace has ended, the frame comes from the other.
    long frame = i < a.size() && i < b.size() ? std::min(a[i].frame, b[i].frame)
                 : i < a.size()               ? a[i].frame
                                              : b[i].frame;
    return "first at frame " + std::to_string(frame) + ": recorded " +
           (i < a.size() ? text(a[i]) + " at " + std::to_string(a[i].frame) : std::string("nothing")) +
           ", replayed " +
           (i < b.size() ? text(b[i]) + " at " + std::to_string(b[i].frame) : std::string("nothing"));
  }
  // Notes are matched by position, and a missing one reads as "nothing". Errors are notes too, so
  // an extra or lost error counts as a difference.
  for (std::size_t i = 0; i < std::max(recorded.notes.size(), replayed.notes.size()); ++i) {
    const auto* x = i < recorded.notes.size() ? &recorded.notes[i] : nullptr;
    const auto* y = i < replayed.notes.size() ? &replayed.notes[i] : nullptr;
    if (x && y && *x == *y) continue;
    return "at the end: recorded " + (x ? x->first + " " + x->second : std::string("nothing")) +
           ", replayed " + (y ? y->first + " " + y->second : std::string("nothing"));
  }
  return std::nullopt;
}

// The first launch that applies wins: a replay, the lanes of a stage, a named scene, then the
// normal boot. The automatic player joins any of the last three and finds what it needs while
// stepping.
bool Game::LoadScenes() {
  engine::Runtime& rt = *runtime_;
  if (replay_) return LoadReplayScenes();
  // Developer launches: the lanes of a stage without play states, and the automatic player.
  if (options_.autoplay) {
    AutoPlayer::Settings settings;
    settings.wrongRate = options_.autoplayWrong;
    // Without a seed option the player still gets a fixed one, although the game's own generator
    // is then seeded from the clock.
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
  // The Data scene is loaded first and alone; the wanted scene is then added beside it, so that
  // the tables stay loaded.
  rt.scenes.LoadImmediately("Data", engine::LoadMode::Single);
  rt.scenes.LoadImmediately(options_.scene, engine::LoadMode::Additive);
  return true;
}

void Game::PrepareFirstFrame() {
  // Nothing is drawn without a renderer, so nothing is decoded.
  if (auto* renderer = runtime_->FindService<engine::Renderer>()) renderer->PrepareFirstFrame();
}

int Game::Finish() {
  // Reported before the screenshot, so that a failed one does not cost the statistics.
  if (options_.stats) std::fputs(runtime_->Service<engine::FrameStats>().Report().c_str(), stdout);
  if (options_.screenshot.empty()) return 0;
  return runtime_->Service<engine::Renderer>().SaveScreenshot(options_.screenshot) ? 0 : 1;
}

void Game::ApplyLanguage() {
  // Called after each step until it has worked once; from then on the flag keeps it from
  // overruling a language changed during the game.
  if (languageApplied_ || !options_.lang) return;
  // The debug component sets Japanese when it starts; the option goes over that once it has.
  if (MyDebug* debug = GlobalParam::debugData(*runtime_)) {
    debug->changeLang = *options_.lang;
    languageApplied_ = true;
  }
}

bool Game::PlaysDone() const {
  // Without a number of plays the answer stays false, and the frame limit or a quit ends the run.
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
  // Drawing is set up only for a screenshot; it has to come before the scenes, so that
  // PrepareFirstFrame finds the renderer.
  if (!options_.screenshot.empty() && !rt.Service<engine::Renderer>().UseOffscreen()) return 1;
  if (!LoadScenes()) return 2;
  if (options_.debugOverlay) content::AddDebugOverlay(rt);
  PrepareFirstFrame();
  // A number of plays runs as long as they take, unless a frame limit is given too.
  const long frames = options_.frames.value_or(options_.plays ? -1 : kDefaultFrames);
  ApplyLanguage();
  UseReplayInput();
  engine::FrameStats& stats = rt.Service<engine::FrameStats>();
  // A negative count means no limit, as for a run that is to last a number of plays.
  for (long i = 0; (frames < 0 || i < frames) && !rt.app.QuitRequested() && !PlaysDone(); ++i) {
    stats.BeginFrame();
    // A constant frame time makes the run independent of the machine's speed; in a replay the
    // recorded times take its place.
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
  // A replay brings its own pauses, and those of the real window would come on top of them.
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
  PrepareFirstFrame();
  clock_ = std::make_unique<engine::FrameClock>();
  ApplyLanguage();
  UseReplayInput();
#ifdef __EMSCRIPTEN__
  // The browser calls each frame; this call does not return, and the game lives on with the page.
  emscripten_set_main_loop_arg(
      [](void* self) {
        // The same frame function drives both platforms; a false result cancels the browser's loop
        // as it ends the native one.
        if (!static_cast<Game*>(self)->WindowFrame()) emscripten_cancel_main_loop();
      },
      this, 0, true);
#else
  while (WindowFrame()) clock_->WaitForNextFrame(rt.time.targetFrameRate);
  // The windowed placement is asked for, not the current size, so leaving in fullscreen still
  // saves the place the window returns to.
  engine::Window::Placement place = window_->WindowedPlacement();
  saved.SetWindow({place.position.x, place.position.y, place.size.x, place.size.y});
#endif
  return Finish();
}

// Runs one frame and returns false when the loop should end. The limits are tested before the
// events are pumped, so a limit of 0 draws nothing.
bool Game::WindowFrame() {
  engine::Runtime& rt = *runtime_;
  const long limit = options_.frames.value_or(-1);
  if ((limit >= 0 && windowFrames_ >= limit) || rt.app.QuitRequested() || PlaysDone()) return false;
  const auto start = std::chrono::steady_clock::now();
  if (!window_->PumpEvents()) return false;
  engine::FrameStats& stats = rt.Service<engine::FrameStats>();
  stats.BeginFrame();
  // Whole tenths of a millisecond: the replay keeps them short.
  StepFrame(engine::Replay::RoundFrameTime(clock_->Tick(rt.time.maximumDeltaTime, rt.time.targetFrameRate)));
  const auto presentStart = std::chrono::steady_clock::now();
  window_->Present();
  // Counted in seconds and from Present alone, whereas frameTimes_ below takes milliseconds over
  // the whole frame. Neither contains the wait for the next frame, which comes after this function
  // returns.
  stats.AddDrawTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - presentStart).count());
  stats.EndFrame();
  // The hook gets the number of the frame just shown, starting from 0.
  if (onWindowFrame) onWindowFrame(windowFrames_);
  ++windowFrames_;
#ifdef __EMSCRIPTEN__
  if (windowFrames_ == 1) EM_ASM(if (Module.sushiFirstFrame) Module.sushiFirstFrame(););
#endif
  frameTimes_.Add(std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count());
  return true;
}

// Called after the scenes are loaded and before the first StepFrame. The recorder starts here too,
// but a replay has no pending header and records nothing.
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
  // Tested before opening, so that a folder without progress gets a clear message. The system's
  // own reason is printed when there is one.
  if (!std::filesystem::is_regular_file(path, ec)) {
    std::fprintf(stderr, "sushi: no saved progress in %s (%s)\n", dataDir.c_str(),
                 ec ? ec.message().c_str() : "there is no prefs.db");
    return 1;
  }
  auto store = engine::SqlitePrefStore::Open(path, settings);
  if (!store) return 1;
  // Prints one key=value pair per line; the cast makes the value fit the format whatever integer
  // type the store uses.
  for (auto& [key, value] : store->All())
    std::printf("%s=%lld\n", key.c_str(), static_cast<long long>(value));
  return 0;
}

}  // namespace app
