#include "game/play/TextAddScore.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Saturating.h"
#include "engine/anim/StateMachine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RichTextLabel.h"
#include "game/core/GlobalParam.h"
#include "game/core/MyDebug.h"
#include "game/play/ControlSequence.h"
#include "game/play/MyScore.h"
#include "game/play/TextCombo.h"
#include "game/units/UnitSushi.h"

void TextAddScore::AttachUnit(UnitSushi* us, int points) {
  if (MyDebug* debug = GlobalParam::debugData(Rt());
      debug && debug->gameSpeed == MyDebug::GameSpeed::EndInstantly)
    points = engine::SaturatingMul(points, 1000);
  unitSushi = us;
  add = points;
  _controlSequence = us ? us->controlSequence : engine::Ref<ControlSequence>();
  text(FormatN0(add) + "p");

  ControlSequence* sequence = _controlSequence.Get();
  TextBase* scoreLabel = sequence ? sequence->scoreText() : nullptr;
  engine::SceneObject* parent = Object().Parent();
  if (scoreLabel && parent)
    if (auto* machine = GetComponent<engine::StateMachine>()) {
      glm::vec3 local = parent->transform.InverseTransformPoint(scoreLabel->Object().transform.Position());
      auto* labelRect = scoreLabel->GetComponent<engine::RectTransform>();
      const float h = labelRect ? labelRect->Size().y : 0;
      machine->SetFloat(kTargetX, local.x - 0.5f * h);
      machine->SetFloat(kTargetY, local.y + 0.5f * h);
    }

  if (us)
    Object().transform.SetLocalScale(Object().transform.LocalScale() * std::min(1 + 0.2f * us->combo, 2.0f));
  Follow();
}

namespace {

/// Lays out the canvas of the pop-ups under `parent`, once for all the line heights read after it.
void LayOutCanvas(const engine::SceneObject& parent) {
  if (engine::Canvas* canvas = engine::Canvas::Outermost(parent)) canvas->Refresh();
}

/// Height of one line of a pop-up's label, in world units, with its canvas laid out (LayOutCanvas).
float LineHeight(const engine::SceneObject& popup) {
  auto* label = popup.GetComponent<engine::RichTextLabel>();
  auto* rect = popup.GetComponent<engine::RectTransform>();
  if (!label || !rect) return 0;
  const float height = rect->Size().y;  // worked out from the canvas down: once
  return height > 0 ? label->fontSize * rect->WorldRectAsLaidOut().height / height : 0;
}

/// Whether a pop-up still stands by its unit (a score pop-up not yet flying, a combo pop-up).
bool BesideItsUnit(const engine::SceneObject& popup) {
  if (auto* score = popup.GetComponent<TextAddScore>()) return score->useSushiPos && score->unitSushi;
  if (auto* combo = popup.GetComponent<TextCombo>()) return static_cast<bool>(combo->unitSushi);
  return false;
}

using Standing = TextAddScore::Standing;

/// The older pop-ups standing by their units near `x`, from the lowest up, into `others`.
void StandingNear(const engine::SceneObject& popup, const engine::SceneObject& parent, float x,
                  std::vector<Standing>& others) {
  others.clear();
  for (engine::SceneObject* child : parent.WalkChildren()) {
    if (child == &popup) break;  // the newer pop-ups make way for this one
    if (child->IsPendingDestroy() || !BesideItsUnit(*child)) continue;
    const glm::vec3 p = child->transform.Position();
    if (std::abs(p.x - x) < TextAddScore::kStackReach) others.push_back({p.y, LineHeight(*child)});
  }
  std::sort(others.begin(), others.end(), [](Standing a, Standing b) { return a.y < b.y; });
}

float LiftAmong(const std::vector<Standing>& others, float mine, float y) {
  float lift = 0;
  for (const Standing& other : others) {
    const float gap = 0.5f * (other.height + mine);
    if (std::abs(other.y - (y + lift)) < gap) lift = other.y - y + gap;
  }
  return lift;
}

}  // namespace

float TextAddScore::FollowLift(const engine::SceneObject& popup, glm::vec2 place, float lift,
                               std::vector<Standing>& others) {
  // The three places tried below share their column, so the pop-ups beside them are gathered once.
  const engine::SceneObject* parent = popup.Parent();
  others.clear();
  float mine = 0;
  if (parent) {
    LayOutCanvas(*parent);
    StandingNear(popup, *parent, place.x, others);
    mine = LineHeight(popup);
  }
  // Up at once, so that nothing is covered; back down gently where the way down is clear.
  const float needed = LiftAmong(others, mine, place.y);
  if (needed >= lift) return needed;
  if (const float more = LiftAmong(others, mine, place.y + lift); more > 0) return lift + more;
  const float eased = lift + (needed - lift) * 0.15f;
  return LiftAmong(others, mine, place.y + eased) > 0 ? lift : eased;
}

float TextAddScore::StackLift(const engine::SceneObject& popup, glm::vec2 place) {
  const engine::SceneObject* parent = popup.Parent();
  if (!parent) return 0;
  std::vector<Standing> others;
  LayOutCanvas(*parent);
  StandingNear(popup, *parent, place.x, others);
  return LiftAmong(others, LineHeight(popup), place.y);
}

void TextAddScore::AddScore() {
  ControlSequence* sequence = _controlSequence.Get();
  if (!sequence) return;
  if (MyScore* score = sequence->score.Get()) score->score = engine::SaturatingAdd(score->score, add);
  if (TextBase* scoreLabel = sequence->scoreText()) scoreLabel->AnimStart();
}

void TextAddScore::Update() { Follow(); }

void TextAddScore::Follow() {
  UnitSushi* unit = unitSushi.Get();
  if (!useSushiPos || !unit) return;
  glm::vec3 at = unit->Object().transform.Position();
  lift_ = FollowLift(Object(), {at.x, at.y + kHeightOverUnit}, lift_, standing_);
  glm::vec2 point(at.x, at.y + kHeightOverUnit + lift_);
  if (engine::RectTransform* rect = rectTransform.Get())
    rect->SetWorldPosition(point);
  else
    Object().transform.SetPosition({point, Object().transform.Position().z});
}
