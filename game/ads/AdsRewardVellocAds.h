#pragma once
// The rewarded provider of the second ad service, which has nothing behind it: never available.
#include <string>

#include "game/ads/AdsRewardBase.h"

class AdsRewardVellocAds : public AdsRewardBase {
 public:
  std::string rewardName = "rewardedVideo";
};
