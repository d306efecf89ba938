#include "game/presentation/FeverLightStateRotate.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/anim/StateMachine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"

void FeverLightStateRotate::OnStateUpdate(engine::StateMachine& machine, const engine::StateInfo& state) {
  auto* image = machine.Object().GetComponent<engine::Image>();
  if (!image) return;
  // The image's own copy, so that other images with the same material keep still.
  engine::Material& material = image->InstanceMaterial();
  // The names are made once, not every frame.
  while (names_.size() < vecArray.size())
    names_.push_back("_CircleCenter" + std::to_string(names_.size() + 1));
  for (std::size_t i = 0; i < vecArray.size(); ++i) {
    const glm::vec4& v = vecArray[i];
    float a = 2 * std::numbers::pi_v<float> * (v.z + state.normalizedTime);
    material.SetVector(names_[i], {v.x + std::sin(a) * rad, v.y + std::cos(a) * rad, v.z, v.w});
  }
}
