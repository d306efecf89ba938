#pragma once
// A particle effect: duration, loop flag and start lifetime.
#include "engine/Component.h"

namespace engine {

class ParticleSystem : public Component {
 public:
  float duration = 1;
  bool loop = false;
  float startLifetime = 1;
};

}  // namespace engine
