#pragma once
// Settings for a UI subtree: its alpha, whether its controls can be used and whether it takes hits.
#include "engine/core/Component.h"

namespace engine {

class SceneObject;

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;  // groups above this one no longer count

  /// Product of the alphas of the enabled groups on the object and above it.
  static float GroupAlpha(const SceneObject& object);
  /// False when an enabled group on the object or above it is not interactable.
  static bool GroupsAllowInteraction(const SceneObject& object);
  /// False when an enabled group on the object or above it does not take hits.
  static bool GroupsBlockRaycasts(const SceneObject& object);
};

}  // namespace engine
