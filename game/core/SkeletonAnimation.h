#pragma once
// The player of the boot logo's skeletal animation, as far as the game uses it: its playback speed.
#include "engine/core/Component.h"

class SkeletonAnimation : public engine::Component {
 public:
  float timeScale = 1;
};
