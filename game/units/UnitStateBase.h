#pragma once
// Base of the components that run a unit part's own little life: a clock since it started.
#include "engine/core/Component.h"

class UnitStateBase : public engine::Component {
 public:
  float timer = 0;

  void Start() override {}
  void Update() override;
};
