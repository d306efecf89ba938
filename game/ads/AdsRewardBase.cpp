/*
 * Keeps what rewarded providers share: the callbacks stored by SetFunc and the in-progress mark.
 * Show raises the mark and onAdClose drops it, while the other handlers pass start, success and
 * failure on. A provider that overrides nothing reports itself unavailable.
 */
#include "game/ads/AdsRewardBase.h"

#include "engine/core/Runtime.h"
#include "game/ads/AdsHooks.h"

bool AdsRewardBase::IsEnableUseReward() { return false; }

void AdsRewardBase::Show() {
  playingNow = true;
  Rt().Service<AdsHooks>().PauseBGM();
  Invoke(funcShow);
}

void AdsRewardBase::Cancel() {}

void AdsRewardBase::SetFunc(std::function<void()> show, std::function<void()> start,
                            std::function<void()> success, std::function<void()> failed,
                            std::function<void()> close) {
  // All five are replaced together; an empty function is allowed, since Invoke skips it.
  funcShow = std::move(show);
  funcStart = std::move(start);
  funcSuccess = std::move(success);
  funcFailed = std::move(failed);
  funcClose = std::move(close);
}

void AdsRewardBase::onPrepareSuccess(const std::string&) {}

void AdsRewardBase::onStartPlaying(const std::string&, const std::string&) { Invoke(funcStart); }

void AdsRewardBase::onFinishedPlaying(const std::string&, const std::string&) { Invoke(funcSuccess); }

void AdsRewardBase::onFailedPlaying(const std::string&, const std::string&) { Invoke(funcFailed); }

void AdsRewardBase::onAdClose(const std::string&, const std::string&) {
  // The close callback runs with playingNow still true.
  Invoke(funcClose);
  playingNow = false;
}
