/*
 * Answers questions about a graphic from its object: rectangle and canvas through RectTransform,
 * inherited alpha and hit blocking through CanvasGroup.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::GetRectTransform() const { return Object().GetComponent<RectTransform>(); }

Canvas* Graphic::GetCanvas() const {
  RectTransform* rt = GetRectTransform();
  return rt ? rt->GetCanvas() : nullptr;
}

float Graphic::EffectiveAlpha() const { return color.w * CanvasGroup::GroupAlpha(Object()); }

bool Graphic::AcceptsHits() const {
  return raycastTarget && IsActiveAndEnabled() && !IsPendingDestroy() &&
         CanvasGroup::GroupsBlockRaycasts(Object());
}

// Adds a rectangle if the object has none, so that the hit test and drawing area have one to use.
void Graphic::OnCreated() { RectTransform::Of(Object()); }

}  // namespace engine
