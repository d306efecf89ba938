/*
 * Collects references to the arrangement pieces and plates, then copies their local transforms
 * onto a unit's parts on request. The references are read at copy time, so the reference objects
 * must stay alive. Big mode ignores them and derives one scale from the piece count.
 */
#include "game/units/LayoutSushiCell.h"

#include <algorithm>
#include <cmath>

#include "game/units/ActionPlate.h"
#include "game/units/ActionSushi.h"

void LayoutSushiCell::Start() { ReadLayout(); }

void LayoutSushiCell::ReadLayout() {
  // The library and this cell's own Start may both call this; a second pass would append every
  // arrangement again.
  if (read_) return;
  read_ = true;
  if (Object().ChildCount() == 0) return;
  for (engine::SceneObject* arrangement : Object().Children()) {
    std::vector<engine::Ref<engine::SceneObject>> pieces;
    for (engine::SceneObject* reference : arrangement->Children()) {
      if (reference->GetComponent<ActionSushi>()) pieces.emplace_back(reference);
      if (reference->GetComponent<ActionPlate>()) dataScale.emplace_back(reference);
    }
    dataPosition.push_back(std::move(pieces));
  }
}

void LayoutSushiCell::CopyLayout(engine::SceneObject& obj, int num) const {
  // One index serves both lists, so they must be equally long, which takes one plate in each
  // arrangement.
  if (dataPosition.empty() || num < 2 || dataPosition.size() != dataScale.size()) return;
  // Two pieces use arrangement 0. Counts beyond the last arrangement reuse it: with three
  // arrangements, 6 pieces give min(4, 2) = 2.
  const std::size_t index = std::min<std::size_t>(num - 2, dataPosition.size() - 1);
  const auto& item = dataPosition[index];
  std::size_t n = 0;
  for (engine::SceneObject* child : obj.Children()) {
    if (child->GetComponent<ActionSushi>()) {
      // Surplus pieces wrap around: with 4 references the fifth piece takes the place of the
      // first.
      if (!item.empty())
        if (engine::SceneObject* reference = item[n % item.size()].Get()) {
          child->transform.SetLocalPosition(reference->transform.LocalPosition());
          child->transform.SetLocalScale(reference->transform.LocalScale());
        }
      ++n;
    }
    if (child->GetComponent<ActionPlate>())
      if (engine::SceneObject* plate = dataScale[index].Get())
        child->transform.SetLocalScale(plate->transform.LocalScale());
  }
}

float LayoutSushiCell::BigModeScale(int num) {
  // Below 6 the exponent is a fraction, so 3 pieces give 2 - 1/2^0.6, about 1.34; 7 pieces have
  // exponent 2 and give 1.75.
  const double p = num < 6 ? num / 5.0 : num - 5.0;
  return static_cast<float>(2 - 1 / std::pow(2.0, p));
}

void LayoutSushiCell::BigModeLayout(engine::SceneObject& obj, int num) const {
  const float s = BigModeScale(num);
  for (engine::SceneObject* child : obj.Children())
    if (child->GetComponent<ActionSushi>() || child->GetComponent<ActionPlate>())
      child->transform.SetLocalScale(glm::vec3(s));
}
