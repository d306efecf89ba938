#pragma once
// The base of everything a canvas draws: a colour, a material, and whether it takes hits.
#include <glm/glm.hpp>
#include <memory>

#include "engine/core/Component.h"
#include "engine/world/Material.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
 public:
  glm::vec4 color{1, 1, 1, 1};
  bool raycastTarget = true;           // found by the UI hit test (even when fully transparent)
  std::shared_ptr<Material> material;  // shared with whoever set it; none draws with the default

  /// This graphic's own copy of its material, made on first use.
  Material& InstanceMaterial() { return OwnMaterial(material, ownMaterial_); }

  RectTransform* GetRectTransform() const;
  /// The canvas it is drawn in, or null.
  Canvas* GetCanvas() const;
  /// Colour alpha times the alphas of the canvas groups above it.
  float EffectiveAlpha() const;
  /// Whether the hit test can find it at all (active, enabled, a raycast target, not under a group that
  /// lets hits through).
  bool AcceptsHits() const;

  void OnCreated() override;

 private:
  bool ownMaterial_ = false;
};

}  // namespace engine
