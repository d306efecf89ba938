#pragma once
// Counts plays between interstitial ads; in memory only, so it starts at 0 every launch.
#include "engine/core/Component.h"

class PlayerMisc : public engine::Component {
 public:
  int interstitialMax = 3;
  int interstitialCount = 0;

  bool isPlayInterstitial() const { return interstitialCount >= interstitialMax; }
  void UpdatePlayEnd() { ++interstitialCount; }
  void ResetInterstitial() { interstitialCount = 0; }
};
