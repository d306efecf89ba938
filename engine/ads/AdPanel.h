#pragma once
// What the ad service has on screen, for drawing: house-ad panels in screen pixels, in drawing order.
#include <string>

#include "engine/EnumReflect.h"
#include "engine/Screen.h"

namespace engine {

ENGINE_ENUM(AdPanelKind, Banner, MediumRectangle, Interstitial, RewardedVideo, CloseControl)

struct AdPanel {
  AdPanelKind kind = AdPanelKind::Banner;
  Rect rect;                  // screen pixels, origin at the bottom left
  std::string title;          // marks the panel as an ad
  std::string text;           // the ad unit, the countdown or the close control's label
  bool enabled = true;        // close control: whether a click closes the ad now
  bool rewardEarned = false;  // rewarded video: watched long enough for its reward
};

}  // namespace engine
