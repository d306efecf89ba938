#pragma once
// Turns the light spots of the fever light's image: each entry's spot goes once round its circle per loop
// of the state, from its own phase, written to the material as "_CircleCenter1", "_CircleCenter2", ...
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/anim/StateBehaviour.h"

class FeverLightStateRotate : public engine::StateBehaviour {
 public:
  /// x, y: the spot's centre in texture space; z: its phase in turns; w: passed through.
  std::vector<glm::vec4> vecArray{{0.5f, 0.5f, 0, 0},
                                  {0.2f, 0.75f, 0.2f, 0},
                                  {0, 0.3f, 0.4f, 0},
                                  {1, 0.8f, 0.6f, 0},
                                  {0.9f, 0.25f, 0.8f, 0}};
  float rad = 0.1f;

  void OnStateUpdate(engine::StateMachine& machine, const engine::StateInfo& state) override;

 private:
  std::vector<std::string> names_;  // the material's names of the spots, by index
};
