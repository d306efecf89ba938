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
  std::string title;          // the creative's title, or a plain ad mark without creatives
  std::string text;           // the countdown or the close control's label
  bool enabled = true;        // close control: whether a click closes the ad now
  bool rewardEarned = false;  // rewarded video: watched long enough for its reward
  std::string picture;        // the creative's sprite; none: a plain panel
  std::string adUnitId;       // which placement it is (kept off the screen: only the log names it)
};

}  // namespace engine
