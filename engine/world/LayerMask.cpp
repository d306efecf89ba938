/*
 * Builds a mask by or-ing one bit per name; layers numbered beyond 31 add nothing.
 */
#include "engine/world/LayerMask.h"

#include "engine/core/SceneObject.h"

namespace engine {

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  LayerMask mask{0};
  for (std::string_view name : names) mask.value |= Of(Layers::NameToLayer(name)).value;
  return mask;
}

}  // namespace engine
