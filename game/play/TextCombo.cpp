/*
 * Writes the chain count with the current language's suffix into the label, then keeps that label
 * under the joined unit every frame. Following does nothing until AttachUnit has set a unit, or
 * once that unit is gone.
 */
#include "game/play/TextCombo.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "game/core/MyDebug.h"
#include "game/play/ControlSequence.h"
#include "game/play/MyScore.h"
#include "game/play/TextAddScore.h"
#include "game/units/UnitSushi.h"

std::string TextCombo::ComboText(int chain) const {
  return std::to_string(chain) + (MyDebug::IsJapanese(Rt()) ? kSuffixJP : kSuffixEN);
}

void TextCombo::AttachUnit(UnitSushi* us) {
  unitSushi = us;
  ControlSequence* sequence = us ? us->controlSequence.Get() : nullptr;
  MyScore* score = sequence ? sequence->score.Get() : nullptr;
  text(ComboText(score ? score->combo : 0));
  // Multiplies the scale the object already has, so a second attach would compound; a combo of 3
  // gives 1.6, and from 5 the factor stays 2.
  if (us)
    Object().transform.SetLocalScale(Object().transform.LocalScale() * std::min(1 + 0.2f * us->combo, 2.0f));
  Follow();
}

void TextCombo::Update() { Follow(); }

void TextCombo::Follow() {
  UnitSushi* unit = unitSushi.Get();
  if (!unit) return;
  glm::vec3 at = unit->Object().transform.Position();
  lift_ = TextAddScore::FollowLift(Object(), {at.x, at.y - kHeightUnderUnit}, lift_, standing_);
  glm::vec2 point(at.x, at.y - kHeightUnderUnit + lift_);
  if (engine::RectTransform* rect = rectTransform.Get())
    rect->SetWorldPosition(point);
  else
    Object().transform.SetPosition({point, Object().transform.Position().z});
}
