#include "game/play/TextAddScore.h"

#include <algorithm>

#include "engine/Saturating.h"
#include "engine/anim/StateMachine.h"
#include "engine/core/SceneObject.h"
#include "game/core/GlobalParam.h"
#include "game/core/MyDebug.h"
#include "game/play/ControlSequence.h"
#include "game/play/MyScore.h"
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
  glm::vec2 point(at.x, at.y + kHeightOverUnit);
  if (engine::RectTransform* rect = rectTransform.Get())
    rect->SetWorldPosition(point);
  else
    Object().transform.SetPosition({point, Object().transform.Position().z});
}
