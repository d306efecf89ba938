/*
 * Lets a click through to its handlers only while the button and the canvas groups allow it, and
 * finds a default graphic on creation.
 */
#include "engine/ui/Button.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Button::IsInteractable() const { return interactable && CanvasGroup::GroupsAllowInteraction(Object()); }

bool Button::Click() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

void Button::OnCreated() {
  if (!targetGraphic) targetGraphic = Object().GetComponent<Graphic>();
}

}  // namespace engine
