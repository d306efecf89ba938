/*
 * Carries one rewarded offer from request to close. Show asks for a video, the loaded handler puts
 * it on screen, and later handlers record start, reward and close as flags. Update turns those
 * flags into the game's callbacks and then ends the request. The requested_ mark gates the
 * handlers that act, and either Update or Cancel clears it.
 */
#include "game/ads/AdsRewardAdfurikun.h"

#include "engine/ads/AdRequest.h"
#include "engine/ads/AdService.h"
#include "engine/core/Runtime.h"

void AdsRewardAdfurikun::Start() { Subscribe(); }

void AdsRewardAdfurikun::Subscribe() {
  // A set pointer doubles as the mark that the handlers are registered. Start and every request
  // come through here, and a second registration would run each handler twice per event.
  if (rewardBasedVideo) return;
  rewardBasedVideo = &Rt().Service<engine::AdService>().RewardBasedVideo();
  engine::RewardBasedVideoAd& video = *rewardBasedVideo;
  subscriptions_.push_back(video.onAdLoaded.Subscribe([this] { HandleRewardBasedVideoLoaded(); }));
  subscriptions_.push_back(video.onAdFailedToLoad.Subscribe(
      [this](const engine::AdFailedToLoadEventArgs& args) { HandleRewardBasedVideoFailedToLoad(args); }));
  subscriptions_.push_back(video.onAdOpening.Subscribe([this] { HandleRewardBasedVideoOpened(); }));
  subscriptions_.push_back(video.onAdStarted.Subscribe([this] { HandleRewardBasedVideoStarted(); }));
  subscriptions_.push_back(video.onAdRewarded.Subscribe(
      [this](const engine::Reward& reward) { HandleRewardBasedVideoRewarded(reward); }));
  subscriptions_.push_back(video.onAdClosed.Subscribe([this] { HandleRewardBasedVideoClosed(); }));
  subscriptions_.push_back(
      video.onAdLeavingApplication.Subscribe([this] { HandleRewardBasedVideoLeftApplication(); }));
  subscriptions_.push_back(video.onAdCompleted.Subscribe([this] { HandleRewardBasedVideoCompleted(); }));
}

void AdsRewardAdfurikun::OnDestroyed() { subscriptions_.clear(); }

bool AdsRewardAdfurikun::IsEnableUseReward() { return !playingNow; }

void AdsRewardAdfurikun::Show() {
  // The base reports show before the request goes out, so funcShow runs while the video is still
  // to be loaded.
  AdsRewardBase::Show();
  RequestRewardBasedVideo();
}

void AdsRewardAdfurikun::RequestRewardBasedVideo() {
  // Asked before this provider's first frame: take the video now rather than leave the offer hanging.
  Subscribe();
  requested_ = true;
  engine::AdRequest request = engine::AdRequest::Builder().Build();
  rewardBasedVideo->LoadAd(request, Rt().Service<engine::AdService>().Settings().rewardedUnit);
}

void AdsRewardAdfurikun::Cancel() {
  // If the withdrawal gets the lock first, the loaded handler finds requested_ false and shows
  // nothing. If the video gets it first, shown_ makes this return and the offer ends through
  // Update. Clearing the flags also drops a load failure that Update has not reported yet.
  std::lock_guard lock(showMutex_);
  if (!requested_ || shown_) return;
  requested_ = false;
  startFlag = false;
  doneFlag = false;
  successFlag = false;
  playingNow = false;
}

void AdsRewardAdfurikun::HandleRewardBasedVideoLoaded() {
  std::lock_guard lock(showMutex_);
  if (!requested_) return;
  shown_ = true;
  rewardBasedVideo->Show();
}

// A failed load leaves successFlag false, so Update reports start, failed and close in that order,
// and the caller sees a complete offer.
void AdsRewardAdfurikun::HandleRewardBasedVideoFailedToLoad(const engine::AdFailedToLoadEventArgs&) {
  if (!requested_) return;
  // Start before done: the per-frame step reads done first, so a done it sees always comes with its start.
  startFlag = true;
  doneFlag = true;
}

void AdsRewardAdfurikun::HandleRewardBasedVideoOpened() {}

void AdsRewardAdfurikun::HandleRewardBasedVideoStarted() {
  if (requested_) startFlag = true;
}

// The reward is only noted here; the outcome is reported once the video has closed. A close
// without a reward counts as failed.
void AdsRewardAdfurikun::HandleRewardBasedVideoRewarded(const engine::Reward&) {
  if (requested_) successFlag = true;
}

void AdsRewardAdfurikun::HandleRewardBasedVideoClosed() {
  if (requested_) doneFlag = true;
}

void AdsRewardAdfurikun::HandleRewardBasedVideoLeftApplication() {}

void AdsRewardAdfurikun::HandleRewardBasedVideoCompleted() {}

void AdsRewardAdfurikun::Update() {
  // Done is read first: every flag the SDK set before its done is then visible below.
  bool done = doneFlag;
  // Reading and clearing in one step reports each start once, also when start and done are found
  // in the same frame.
  if (startFlag.exchange(false)) Invoke(funcStart);
  if (!done) return;
  Invoke(successFlag ? funcSuccess : funcFailed);
  doneFlag = false;
  successFlag = false;
  {
    std::lock_guard lock(showMutex_);
    // The request ends after its outcome is reported and before funcClose, so later events of this
    // video are ignored.
    requested_ = false;
    shown_ = false;
  }
  Invoke(funcClose);
  // Dropped last, so IsEnableUseReward still answers false while funcClose runs.
  playingNow = false;
}
