/*
 * Shows house ads and delivers their events as queued jobs. A worker thread runs the handlers, but
 * only while Step holds the frame waiting; in playback Step runs them itself, in the recorded
 * order. One mutex guards the queue, the ad on screen and the settings, and methods ending in
 * Locked expect it to be held. Handlers run with it released, so they can call the service again.
 * Step has to run each frame, as it moves the clock that makes jobs due and counts down the
 * full-screen ad.
 */
#include "engine/ads/AdService.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <tuple>

#include "engine/Log.h"
#include "engine/ads/InterstitialAd.h"
#include "engine/ads/NativeAdLoader.h"
#include "engine/ads/RewardBasedVideoAd.h"
#include "engine/input/Input.h"
#include "engine/render/PictureLoader.h"

namespace engine {
namespace {

constexpr const char* kAdTitle = "[AD] House ad";
constexpr int kMostEventsPerStep = 64;  // far more than a frame's real chain (loaded, opening, started)
constexpr int kDrawSteps = 1 << 20;     // draws in [0, 1) so that a chance of 1 always and 0 never happens

// The left and bottom edges belong to the rectangle and the right and top ones do not: with x = 0
// and width = 10, 0 is inside and 10 is outside.
bool Contains(const Rect& r, glm::vec2 p) {
  return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

// The SDK's sizes in density-independent pixels, with the reference screen 360 of them wide.
Rect BannerRect(AdSize size, AdPosition position, const Screen& screen) {
  // On a screen 1080 wide the density is 3, so a 320 x 50 banner becomes 960 x 150 pixels, and
  // centred in a full-width safe area it starts at x = 60. A safe area smaller than that shrinks
  // it.
  float density = float(screen.width) / 360.0f;
  glm::vec2 dp = size == AdSize::MediumRectangle ? glm::vec2(300, 250) : glm::vec2(320, 50);
  const Rect& area = screen.safeArea;
  float w = std::min(dp.x * density, area.width);
  float h = std::min(dp.y * density, area.height);
  float left = area.x, centre = area.x + (area.width - w) / 2, right = area.x + area.width - w;
  float bottom = area.y, middle = area.y + (area.height - h) / 2, top = area.y + area.height - h;
  switch (position) {
    case AdPosition::Top:
      return {centre, top, w, h};
    case AdPosition::Bottom:
      return {centre, bottom, w, h};
    case AdPosition::TopLeft:
      return {left, top, w, h};
    case AdPosition::TopRight:
      return {right, top, w, h};
    case AdPosition::BottomLeft:
      return {left, bottom, w, h};
    case AdPosition::BottomRight:
      return {right, bottom, w, h};
    case AdPosition::Center:
      return {centre, middle, w, h};
  }
  return {centre, bottom, w, h};
}

// Rounds up, so 4.2 seconds reads "5" and "0" appears only when no time is left.
std::string Seconds(double remaining) { return std::to_string(static_cast<int>(std::ceil(remaining))); }

}  // namespace

AdService::AdService(Runtime& runtime)
    : runtime_(runtime), random_(settings_.seed), now_(runtime.time.unscaledTime), tick_(0) {
  rewarded_ = std::shared_ptr<RewardBasedVideoAd>(new RewardBasedVideoAd(*this));
  runtime_.AddSystem(FramePhase::Input, *this);
  inputFilter_ = runtime_.Service<Input>().AddFilter([this](InputFrame& frame) { FilterInput(frame); });
  // Started last, as the worker uses the mutex, the queue and rewarded_ from its own thread and
  // they must exist by then.
  worker_ = std::thread([this] { Worker(); });
}

void AdService::FilterInput(InputFrame& frame) {
  // A press on an ad is the ad's; while a full-screen ad shows, nothing reaches the game.
  bool fullScreen = IsFullScreenAdShowing();
  std::vector<Touch> kept;
  for (const Touch& t : frame.touches) {
    if (t.phase == TouchPhase::Began && HandleClick(t.position)) continue;
    if (!fullScreen) kept.push_back(t);
  }
  frame.touches = std::move(kept);
  if (frame.mouseDown[0] && HandleClick(frame.mousePosition)) frame.mouseDown[0] = frame.mouseHeld[0] = false;
  // The back key pressed under a full-screen ad is the ad's until it is released, which closes the ad
  // where the ad lets it (as a phone's back key does), and is never seen by the game.
  const auto back = static_cast<std::size_t>(KeyCode::Escape);
  if (fullScreen && frame.keysDown[back]) backKeyHeldByAd_ = true;
  if (backKeyHeldByAd_) {
    if (frame.keysUp[back]) {
      backKeyHeldByAd_ = false;
      // Asked again because the ad may have gone between the press and the release of the key, for
      // example through its close control.
      if (IsFullScreenAdShowing()) ClickClose();
    }
    frame.keysDown[back] = frame.keysHeld[back] = frame.keysUp[back] = false;
  }
  // Uses the answer taken before any press was handled, so the frame whose press closes the ad is
  // still blanked and nothing of it leaks into the game.
  if (fullScreen) {
    frame.mouseDown = {};
    frame.mouseHeld = {};
    frame.mouseUp = {};
    frame.keysDown.reset();
    frame.keysHeld.reset();
    frame.keysUp.reset();
  }
}

// The order matters: first the frame loop and the input stop calling in, then the worker ends, and
// only then do the ads lose their service, so no handler on the worker finds service_ null
// halfway.
AdService::~AdService() {
  runtime_.RemoveSystem(*this);
  if (Input* input = runtime_.FindService<Input>()) input->RemoveFilter(inputFilter_);
  {
    // Set under the mutex, or the worker could test its condition, miss the change and the
    // notification, and sleep on while join waits for it.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  // A handler already running is waited for; jobs still in the queue are dropped without being
  // run.
  worker_.join();
  // Ad objects that outlive the service do nothing from here on.
  for (auto& weak : banners_)
    if (auto banner = weak.lock()) banner->service_ = nullptr;
  for (auto& weak : interstitials_)
    if (auto ad = weak.lock()) ad->service_ = nullptr;
  for (auto& weak : nativeLoaders_)
    if (auto loader = weak.lock()) loader->service_ = nullptr;
  rewarded_->service_ = nullptr;
}

// Restarts the random sequence from the new seed. Jobs already queued keep the due time and the
// answer they were posted with.
void AdService::Configure(const AdSettings& settings) {
  std::lock_guard lock(mutex_);
  settings_ = settings;
  random_.Seed(settings.seed);
}

Random::Position AdService::GeneratorPosition() const {
  std::lock_guard lock(mutex_);
  return random_.GetPosition();
}

// Call it after Configure, whose seeding would put the sequence back to its start.
void AdService::SetGeneratorPosition(const Random::Position& position) {
  std::lock_guard lock(mutex_);
  random_.SetPosition(position);
}

AdSettings AdService::Settings() const {
  std::lock_guard lock(mutex_);
  return settings_;
}

std::shared_ptr<BannerView> AdService::CreateBannerView(const std::string& adUnitId, AdSize size,
                                                        AdPosition position) {
  std::shared_ptr<BannerView> banner(new BannerView(*this, adUnitId, size, position));
  std::lock_guard lock(mutex_);
  // The list holds weak references, so the caller's pointer keeps the banner alive; entries whose
  // banner has gone are swept out whenever a new one is made.
  std::erase_if(banners_, [](auto& weak) { return weak.expired(); });
  banners_.push_back(banner);
  return banner;
}

std::shared_ptr<InterstitialAd> AdService::CreateInterstitialAd(const std::string& adUnitId) {
  std::shared_ptr<InterstitialAd> ad(new InterstitialAd(*this, adUnitId));
  std::lock_guard lock(mutex_);
  std::erase_if(interstitials_, [](auto& weak) { return weak.expired(); });
  interstitials_.push_back(ad);
  return ad;
}

RewardBasedVideoAd& AdService::RewardBasedVideo() { return *rewarded_; }

std::shared_ptr<NativeAdLoader> AdService::CreateNativeAdLoader(const std::string& partnerId,
                                                                const std::string& mediaId,
                                                                const std::string& spotId) {
  std::shared_ptr<NativeAdLoader> loader(new NativeAdLoader(*this, partnerId, mediaId, spotId));
  std::lock_guard lock(mutex_);
  std::erase_if(nativeLoaders_, [](auto& weak) { return weak.expired(); });
  nativeLoaders_.push_back(loader);
  return loader;
}

// now_ is the time of the latest Step, not of the call. The order number breaks ties between jobs
// due together, and `what` is also the name by which a replay finds the job.
void AdService::PostLocked(double delay, std::string what, std::function<void()> run) {
  jobs_.push_back({now_ + delay, nextOrder_++, tick_, std::move(what), std::move(run), {}, {}});
  wake_.notify_all();
}

void AdService::PostAnswerLocked(std::string what,
                                 std::function<void(std::optional<std::string> error)> answer) {
  // Drawn when asked, so the answers follow the order of the requests whatever the timing.
  std::optional<std::string> error = DrawAnswerLocked();
  // Leaves `run` empty and sets `answer`, which is how Run and the recording tell an answer from a
  // plain event.
  jobs_.push_back({now_ + settings_.latency,
                   nextOrder_++,
                   tick_,
                   std::move(what),
                   {},
                   std::move(answer),
                   std::move(error)});
  wake_.notify_all();
}

// Call it without the mutex, since handlers may call the service. Exceptions stop here: one that
// left the worker's thread function would end the whole process.
void AdService::Run(Job& job) {
  try {
    if (job.answer)
      job.answer(job.error);
    else
      job.run();
  } catch (const std::exception& e) {
    Log::Error(std::string("An ad event handler failed: ") + e.what());
  } catch (...) {
    Log::Error("An ad event handler failed");
  }
}

// Restarts the frame count, as PlayBack does, so the two line up: an event delivered in the third
// Step after this call is recorded as frame 3 and comes back in the third Step after PlayBack.
void AdService::RecordDeliveries() {
  std::lock_guard lock(mutex_);
  recording_ = true;
  deliveryFrame_ = 0;
  deliveries_.clear();
}

std::vector<AdDelivery> AdService::Deliveries() const {
  std::lock_guard lock(mutex_);
  return deliveries_;
}

// Once a playback is set, even an empty or used-up one, the worker gets no more jobs; what is
// posted runs only if a recorded delivery names it.
void AdService::PlayBack(std::vector<AdDelivery> deliveries) {
  std::lock_guard lock(mutex_);
  recording_ = false;
  deliveryFrame_ = 0;
  playback_ = std::move(deliveries);
}

// Finds jobs by name and ignores their due time. The deliveries must be sorted by frame, as the
// loop stops at the first one still to come. One recorded for frame 7 with no job waiting at step
// 7 stays in the list, is tried once more at step 8, and is then dropped with a warning.
void AdService::PlayBackLocked(std::unique_lock<std::mutex>& lock) {
  for (std::size_t i = 0; i < playback_->size() && (*playback_)[i].frame <= deliveryFrame_;) {
    // A copy, because the entry is erased below while its error text is still needed.
    const AdDelivery d = (*playback_)[i];
    auto it = std::find_if(jobs_.begin(), jobs_.end(), [&](const Job& job) { return job.what == d.what; });
    if (it == jobs_.end()) {
      if (d.frame < deliveryFrame_) {
        Log::Warning("The replay's ad event \"" + d.what + "\" at frame " + std::to_string(d.frame) +
                     " had nothing waiting for it");
        playback_->erase(playback_->begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        ++i;
      }
      continue;
    }
    playback_->erase(playback_->begin() + static_cast<std::ptrdiff_t>(i));
    Job job = std::move(*it);
    jobs_.erase(it);
    // The recorded outcome replaces the one drawn when the request was posted; an empty text
    // stands for success.
    if (job.answer) job.error = d.error.empty() ? std::nullopt : std::optional<std::string>(d.error);
    // The handler may post jobs or start another playback while the mutex is free, so the job has
    // been moved out of the queue and the loop goes on by index, with no iterator kept.
    lock.unlock();
    Run(job);
    lock.lock();
  }
}

std::optional<std::string> AdService::DrawAnswerLocked() {
  double failDraw = random_.Range(0, kDrawSteps) / double(kDrawSteps);
  double fillDraw = random_.Range(0, kDrawSteps) / double(kDrawSteps);
  if (failDraw < settings_.fail) return "Network error";
  if (fillDraw >= settings_.fill) return "No fill";
  return std::nullopt;
}

// One full-screen ad at a time: a second gets false and changes nothing. The counter moves only
// for an ad that is shown, so a refused one does not use up a creative.
bool AdService::ShowFullScreenLocked(FullScreen ad) {
  if (fullScreen_) return false;
  ad.creative = shows_++;
  Log::Info(std::string(ad.rewarded ? "Rewarded video" : "Interstitial") + " shown for the ad unit " +
            ad.adUnitId);
  fullScreen_ = std::move(ad);
  return true;
}

void AdService::SetCreatives(AdPanelKind kind, std::vector<AdCreative> creatives) {
  std::lock_guard lock(mutex_);
  creatives_[kind] = std::move(creatives);
}

void AdService::SetNativeCreatives(std::vector<AdCreative> creatives) {
  std::lock_guard lock(mutex_);
  nativeCreatives_ = std::move(creatives);
}

// The function is called with the mutex held, on whichever thread asks for the panels, so it must
// not call back into the service: the mutex is not recursive and would deadlock.
void AdService::SetJapanese(std::function<bool()> japanese) {
  std::lock_guard lock(mutex_);
  japanese_ = std::move(japanese);
}

// The number wraps round the list: with three creatives, n = 4 takes index 1. Without creatives
// the panel keeps the plain title it came with and no picture.
void AdService::DressLocked(AdPanel& panel, int n) const {
  auto found = creatives_.find(panel.kind);
  if (found == creatives_.end() || found->second.empty()) return;
  const AdCreative& creative = found->second[std::size_t(n) % found->second.size()];
  panel.picture = creative.picture;
  panel.title = japanese_ && japanese_() ? creative.titleJapanese : creative.title;
}

std::string AdService::PictureLocked(AdPanelKind kind, int n) const {
  auto found = creatives_.find(kind);
  if (found == creatives_.end() || found->second.empty()) return {};
  return found->second[std::size_t(n) % found->second.size()].picture;
}

void AdService::UpcomingPictures(std::vector<std::string>& out) const {
  out.clear();
  std::lock_guard lock(mutex_);
  auto add = [&out](std::string picture) {
    if (!picture.empty() && std::find(out.begin(), out.end(), picture) == out.end())
      out.push_back(std::move(picture));
  };
  for (const auto& weak : banners_)
    if (auto banner = weak.lock(); banner && (banner->hasAd_ || banner->loading_) && !banner->destroyed_)
      add(PictureLocked(
          banner->size_ == AdSize::MediumRectangle ? AdPanelKind::MediumRectangle : AdPanelKind::Banner, 0));
  // Each show takes the next creative, so the one to come is known until another full-screen ad shows; while
  // one shows, none can, and the next is prepared once it has gone (not in the busy frame it came up in).
  if (fullScreen_) return;
  for (const auto& weak : interstitials_)
    if (auto ad = weak.lock(); ad && !ad->destroyed_ && (ad->loading_ || ad->loaded_)) {
      // shows_ is the number the next full-screen ad will get, so this is the picture it will
      // show. Every other interstitial would give the same one, so the first is enough.
      add(PictureLocked(AdPanelKind::Interstitial, shows_));
      break;
    }
  if (rewarded_->loading_ || rewarded_->loaded_) add(PictureLocked(AdPanelKind::RewardedVideo, shows_));
}

// Takes the mutex itself, so Step calls it after unlocking. The list is swapped out first so that
// the loader is called with the mutex free.
void AdService::HandAhead() {
  std::vector<std::shared_ptr<Texture>> textures;
  {
    std::lock_guard lock(mutex_);
    if (aheadTextures_.empty()) return;
    textures.swap(aheadTextures_);
  }
  // Without a renderer nothing is drawn, so nothing is prepared.
  if (PictureLoader* loader = runtime_.FindService<PictureLoader>())
    for (const auto& texture : textures) loader->Ahead(texture, true);
}

// A rewarded video can be closed at any moment, an interstitial only once its countdown has
// reached 0.
bool AdService::CanCloseLocked() const {
  return fullScreen_ && (fullScreen_->rewarded || fullScreen_->remaining <= 0);
}

// The ad leaves the screen at once but its closed event goes through the queue, so a handler that
// shows another ad finds the place free. A rewarded video closed early raises only this event,
// since Step posts the reward when the countdown ends.
bool AdService::CloseLocked() {
  if (!CanCloseLocked()) return false;
  // Copied out before the reset below destroys them.
  std::weak_ptr<InterstitialAd> interstitial = fullScreen_->interstitial;
  const std::string adUnitId = fullScreen_->adUnitId;
  bool rewarded = fullScreen_->rewarded;
  fullScreen_.reset();
  if (rewarded) {
    PostLocked(0, "rewarded closed", [this] { rewarded_->onAdClosed.Raise(); });
  } else {
    // Holds the ad weakly: if the game has let go of it before the job runs, the event is dropped.
    PostLocked(0, "interstitial " + adUnitId + " closed", [interstitial] {
      if (auto ad = interstitial.lock()) ad->onAdClosed.Raise();
    });
  }
  return true;
}

bool AdService::IsFullScreenAdShowing() const {
  std::lock_guard lock(mutex_);
  return fullScreen_.has_value();
}

bool AdService::CanClose() const {
  std::lock_guard lock(mutex_);
  return CanCloseLocked();
}

bool AdService::ClickClose() {
  std::lock_guard lock(mutex_);
  return CloseLocked();
}

// On a 1080 x 1920 screen that is safe all over, the size is 108 and the margin 27, so the square
// starts at (945, 1785).
Rect AdService::CloseRect() const {
  const Screen& screen = runtime_.screen;
  float size = float(screen.width) / 10;
  float margin = size / 4;
  const Rect& area = screen.safeArea;
  return {area.x + area.width - size - margin, area.y + area.height - size - margin, size, size};
}

// True means an ad took the press and the game must not see it. Under a full-screen ad that holds
// for any point, even a close control pressed too early; a press on a banner is taken without
// raising an event.
bool AdService::HandleClick(glm::vec2 screenPoint) {
  std::lock_guard lock(mutex_);
  if (fullScreen_) {
    if (Contains(CloseRect(), screenPoint)) {
      CloseLocked();
    } else if (fullScreen_->rewarded) {
      PostLocked(0, "rewarded leaving", [this] { rewarded_->onAdLeavingApplication.Raise(); });
    } else {
      PostLocked(0, "interstitial " + fullScreen_->adUnitId + " leaving",
                 [interstitial = fullScreen_->interstitial] {
                   if (auto ad = interstitial.lock()) ad->onAdLeavingApplication.Raise();
                 });
    }
    return true;
  }
  for (auto& weak : banners_)
    if (auto banner = weak.lock())
      if (!banner->destroyed_ && banner->visible_ && banner->hasAd_ &&
          Contains(BannerRect(banner->size_, banner->position_, runtime_.screen), screenPoint))
        return true;
  return false;
}

std::vector<AdPanel> AdService::Panels() const {
  std::lock_guard lock(mutex_);
  return PanelsLocked();
}

// Banners come first in the order they were created, then the full-screen ad, then its close
// control on top. Only banners on show advance n, so neighbours take successive creatives.
std::vector<AdPanel> AdService::PanelsLocked() const {
  std::vector<AdPanel> panels;
  const Screen& screen = runtime_.screen;
  int n = 0;
  for (auto& weak : banners_)
    if (auto banner = weak.lock())
      if (!banner->destroyed_ && banner->visible_ && banner->hasAd_) {
        AdPanel& panel = panels.emplace_back(AdPanel{
            banner->size_ == AdSize::MediumRectangle ? AdPanelKind::MediumRectangle : AdPanelKind::Banner,
            BannerRect(banner->size_, banner->position_, screen), kAdTitle, "", true, false, "", ""});
        panel.adUnitId = banner->adUnitId_;
        DressLocked(panel, n++);
      }
  if (fullScreen_) {
    bool rewarded = fullScreen_->rewarded;
    double remaining = fullScreen_->remaining;
    std::string text = !rewarded       ? ""
                       : remaining > 0 ? "Watch to the end for the reward: " + Seconds(remaining) + " s"
                                       : "Reward earned";
    AdPanel& video =
        panels.emplace_back(AdPanel{rewarded ? AdPanelKind::RewardedVideo : AdPanelKind::Interstitial,
                                    Rect{0, 0, float(screen.width), float(screen.height)}, kAdTitle,
                                    std::move(text), true, false, "", ""});
    video.adUnitId = fullScreen_->adUnitId;
    DressLocked(video, fullScreen_->creative);
    // Has to be set before the push_back below, which may move the panels in memory and leave
    // `video` dangling.
    video.rewardEarned = rewarded && remaining <= 0;
    bool closable = CanCloseLocked();
    panels.push_back({AdPanelKind::CloseControl, CloseRect(), "x", closable ? "Close" : Seconds(remaining),
                      closable, false, "", ""});
  }
  return panels;
}

bool AdService::IsRunnableLocked(const Job& job) const {
  // Without sync, what handlers ask for at once comes within the same step; a handler that asks again on
  // every failure must not hold the frame for ever, so the rest waits for the next step.
  if (playback_ || !delivering_ || deliveredThisStep_ >= kMostEventsPerStep) return false;
  // With sync on, a job posted during tick 5 waits for tick 6 even if it is due at once; with sync
  // off it can still run within tick 5.
  return job.due <= now_ && (!settings_.sync || job.postedTick < tick_);
}

bool AdService::HasRunnableLocked() const {
  return std::any_of(jobs_.begin(), jobs_.end(), [this](const Job& job) { return IsRunnableLocked(job); });
}

void AdService::Step(Runtime& runtime) {
  std::unique_lock lock(mutex_);
  if (fullScreen_ && fullScreen_->remaining > 0) {
    // Unscaled time, so the countdown goes on while the game is paused with a time scale of 0. The
    // test for more than 0 above lets the end be reached once, so the reward is posted once per
    // show.
    fullScreen_->remaining -= runtime.time.unscaledDeltaTime;
    if (fullScreen_->remaining <= 0) {
      fullScreen_->remaining = 0;
      if (fullScreen_->rewarded) {
        Reward reward{settings_.rewardType, settings_.rewardAmount};
        PostLocked(0, "rewarded completed", [this] { rewarded_->onAdCompleted.Raise(); });
        PostLocked(0, "rewarded rewarded", [this, reward] { rewarded_->onAdRewarded.Raise(reward); });
      }
    }
  }
  now_ = runtime.time.unscaledTime;
  // Raised after the countdown, so the reward jobs posted above carry the previous tick and can
  // run in this same step even with sync on.
  ++tick_;
  ++deliveryFrame_;
  if (playback_) {
    PlayBackLocked(lock);
  } else {
    // The game reads what the handlers leave anywhere in its frame, so they run only here, with the frame
    // waiting: every event then reaches the game at this step, and a recording of it is exact.
    delivering_ = true;
    deliveredThisStep_ = 0;
    if (HasRunnableLocked()) wake_.notify_all();  // the worker sleeps until a job is due
    // busy_ covers the job that has left the queue but whose handler is still running; without it
    // the frame would go on beside that handler. As the frame stands still here, a handler must
    // not wait for the main thread.
    idle_.wait(lock, [this] { return stopping_ || (!busy_ && !HasRunnableLocked()); });
    delivering_ = false;
  }
  lock.unlock();
  HandAhead();
}

void AdService::Worker() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || HasRunnableLocked(); });
    if (stopping_) return;
    // Picks the earliest due job and, among equals, the one posted first: of two due at 5.0 with
    // orders 9 and 4, order 4 runs. The wait above ended with a runnable job and the mutex is
    // still held, so one is always found.
    auto next = jobs_.end();
    for (auto it = jobs_.begin(); it != jobs_.end(); ++it)
      if (IsRunnableLocked(*it) &&
          (next == jobs_.end() || std::tie(it->due, it->order) < std::tie(next->due, next->order)))
        next = it;
    Job job = std::move(*next);
    jobs_.erase(next);
    // Noted before the handler runs, so the recording keeps the order of delivery. A successful
    // answer is stored as an empty error, which playback reads back as success.
    if (recording_)
      deliveries_.push_back({deliveryFrame_, job.what, job.answer ? job.error.value_or("") : ""});
    ++deliveredThisStep_;
    busy_ = true;
    lock.unlock();
    Run(job);
    lock.lock();
    busy_ = false;
    idle_.notify_all();
  }
}

}  // namespace engine
