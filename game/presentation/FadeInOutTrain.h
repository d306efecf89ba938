#pragma once
// A fade whose opacity eases out (1 - (1 - a)^2) while the object's own depth moves from 2 (transparent)
// to 1 (opaque).
#include "game/presentation/FadeInOut.h"

class FadeInOutTrain : public FadeInOut {
 public:
  void UpdateAlpha(engine::SceneObject& obj, float alpha) override;
};
