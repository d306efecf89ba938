#pragma once
// The interstitial provider of the second ad service, which has nothing behind it: never available.
#include "game/ads/AdsInterstitialBase.h"

class AdsInterstitialVellocAds : public AdsInterstitialBase {};
