#pragma once
// Showing and hiding the ad holder's banners from the game's screens; a banner that has not started yet
// (or a missing ad holder) is skipped.
#include "engine/core/Handle.h"

class GoogleMobileAdsBanner;

void SetBannerVisible(const engine::Ref<GoogleMobileAdsBanner>& banner, bool visible);
