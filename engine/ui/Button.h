#pragma once
// A button: a press released over the same button clicks it, if it is interactable and active.
// Hits land on its graphic (an image on the same object, usually); a button that is not interactable
// still takes them, so it keeps blocking what lies behind it.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/ClickEvent.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Button : public Component {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;  // set on creation to the object's graphic when none was given
  ClickEvent onClick;

  /// Interactable, and no canvas group above forbids it.
  bool IsInteractable() const;
  /// A click as from the player: runs onClick when active, enabled and interactable; returns whether it ran.
  bool Click();

  void OnCreated() override;
};

}  // namespace engine
