#pragma once
// Flings a plate or piece that leaves play up and off the screen, spinning, and removes it after a second.
#include "game/units/UnitStateBase.h"

class UnitStateDisappear : public UnitStateBase {
 public:
  static constexpr float kLifetime = 1;

  void Start() override;
  void Update() override;
};
