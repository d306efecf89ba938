#pragma once
// A fade whose opacity eases out (1 - (1 - a)^2) while the fading object's own depth moves from 2
// (transparent) to 1 (opaque), also when it fades its children.
#include "game/presentation/FadeInOut.h"

class FadeInOutTrain : public FadeInOut {
 public:
  void UpdateAlpha(engine::SceneObject& obj, float alpha) override;
};
