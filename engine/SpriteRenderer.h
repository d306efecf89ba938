#pragma once
// Draws a sprite at its object's transform, ordered by sorting layer, order in layer, then depth
// (see SortingLayers).
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/Sprite.h"
#include "engine/core/Component.h"
#include "engine/world/Bounds.h"
#include "engine/world/Material.h"

namespace engine {

class SpriteRenderer : public Component {
 public:
  std::shared_ptr<Sprite> sprite;
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  glm::vec4 color{1, 1, 1, 1};
  bool flipX = false;
  bool flipY = false;
  std::shared_ptr<Material> material;  // shared with whoever set it; none draws with the default

  /// This renderer's own copy of its material, made on first use (parameters set on it reach no one else).
  Material& InstanceMaterial() { return OwnMaterial(material, ownMaterial_); }

  /// The sprite's corners through the object's transform, as world bounds; a point at the object without a
  /// sprite.
  Bounds WorldBounds() const;
  /// Enabled, on an active object, with a sprite, and inside the view of a camera that draws its layers.
  bool IsVisible() const;
  /// Whether this renderer draws before (behind) `other`.
  bool DrawsBefore(const SpriteRenderer& other) const;

 private:
  bool ownMaterial_ = false;
};

}  // namespace engine
