#pragma once
// The rewarded provider on the mobile ads SDK. The SDK's handlers run on its thread and only set flags;
// the callbacks into the game run in this component's per-frame step, which ignores the time scale.
#include <atomic>
#include <mutex>
#include <vector>

#include "engine/ads/AdSubscription.h"
#include "engine/ads/RewardBasedVideoAd.h"
#include "game/ads/AdsRewardBase.h"

class AdsRewardAdfurikun : public AdsRewardBase {
 public:
  engine::RewardBasedVideoAd* rewardBasedVideo = nullptr;
  std::atomic<bool> startFlag{false};
  std::atomic<bool> doneFlag{false};
  std::atomic<bool> successFlag{false};

  /// True while no video is in progress; whether an ad can be had is found out only when one is asked for.
  bool IsEnableUseReward() override;
  void Show() override;
  void Cancel() override;
  void RequestRewardBasedVideo();

  void HandleRewardBasedVideoLoaded();
  void HandleRewardBasedVideoFailedToLoad(const engine::AdFailedToLoadEventArgs& args);
  void HandleRewardBasedVideoOpened();
  void HandleRewardBasedVideoStarted();
  void HandleRewardBasedVideoRewarded(const engine::Reward& reward);
  void HandleRewardBasedVideoClosed();
  void HandleRewardBasedVideoLeftApplication();
  void HandleRewardBasedVideoCompleted();

  void Start() override;
  void Update() override;
  void OnDestroyed() override;

 private:
  void Subscribe();

  // The video object is shared by every play; its events count only after this provider asked for a video,
  // so a request left over from an earlier play scene neither shows a video nor reports into this one.
  std::atomic<bool> requested_{false};
  // Whether the loaded video was put on screen; with the lock, a withdrawal and a video that arrives at
  // that moment come one after the other.
  std::mutex showMutex_;
  bool shown_ = false;
  // Last, so that the subscriptions end before the flags they write go away.
  std::vector<engine::AdSubscription> subscriptions_;
};
