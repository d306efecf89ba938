/*
 * Runs a unit of sushi through dragging, queued joins, scoring and removal. Tap, drag and release
 * all go through CalcGrapPoint, which places the unit by its sprite's centre as measured in Start.
 * Units given to AddJointObj wait in a queue; Update flags the state machine, and the joint state
 * takes them out one by one with GetJointTarget. Two counts named combo work together: the one
 * here is the unit's pieces, the one in MyScore is the play's chain, which AddErrorObj resets.
 * Popups need a play's canvas folder and the factory's templates, and are left out without them.
 */
#include "game/units/UnitSushi.h"

#include "engine/SpriteRenderer.h"
#include "engine/anim/StateMachine.h"
#include "engine/core/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "game/core/FolderControl.h"
#include "game/core/GlobalParam.h"
#include "game/data/ComboData.h"
#include "game/play/ControlSequence.h"
#include "game/play/MyScore.h"
#include "game/play/TextAddScore.h"
#include "game/play/TextCombo.h"
#include "game/units/CreateSushi.h"
#include "game/units/UnitStateDisappear.h"

void UnitSushi::Start() {
  CharaBase::Start();
  engine::SceneObject* body = nullptr;
  for (engine::SceneObject* child : Object().Children()) {
    sushiAct = child->GetComponent<ActionSushi>();
    plateAct = child->GetComponent<ActionPlate>();
    if (child->GetComponent<ActionSushi>() || child->GetComponent<engine::StateMachine>()) body = child;
  }
  // With no active body or no sprite, bodySize and bodyCenterOffset stay as they were, zero by
  // default, and CalcGrapPoint then places the unit by its origin and bodyHoldOffset.
  if (body && body->ActiveSelf()) {
    engine::SpriteRenderer* renderer = nullptr;
    if (auto* action = body->GetComponent<ActionBase>())
      renderer = action->GetRenderer();
    else
      renderer = body->GetComponent<engine::SpriteRenderer>();
    if (renderer && renderer->sprite) {
      engine::Bounds bounds = renderer->sprite->LocalBounds();
      bodySize = glm::vec2(bounds.size);
      bodyCenterOffset = glm::vec2(bounds.center);
    }
  }
  CalcCenetrOffset();
}

void UnitSushi::Update() {
  CharaBase::Update();
  // Shadows come on once, in the first update in which IsTapNow() is false; a unit held from the
  // start waits for that.
  if (!IsTapNow() && !doneEffectStart) {
    doneEffectStart = true;
    DispAppearParticle();
  }
  // Repeated on every update while units wait, because the joint state clears the flag on entry
  // and takes a single unit: three queued units need three entries.
  if (!jointObj.empty())
    if (auto* machine = GetComponent<engine::StateMachine>()) machine->SetBool(kJointParameter, true);
}

void UnitSushi::OnDestroyed() {
  // The combo label is a child of the canvas folder, not of the unit, so it has to be removed
  // separately.
  if (TextCombo* text = textCombo.Get()) Rt().Destroy(&text->Object());
}

void UnitSushi::DispAppearParticle() {
  if (ActionSushi* sushi = sushiAct.Get()) sushi->SetShadow(true);
  if (ActionPlate* plate = plateAct.Get()) plate->SetShadow(true);
}

void UnitSushi::TapAction(glm::vec2 tapPoint) {
  CharaBase::TapAction(tapPoint);
  // Set before CalcGrapPoint, which adds this offset to each tap point until the next tap, so the
  // unit keeps its distance from the finger.
  tapOffset = glm::vec2(Object().transform.Position()) - tapPoint;
  CalcGrapPoint(tapPoint, false);
}

void UnitSushi::DragAction(glm::vec2 tapPoint) { CalcGrapPoint(tapPoint, false); }

void UnitSushi::TapEndAction(glm::vec2 tapPoint) {
  CharaBase::TapEndAction(tapPoint);
  CalcGrapPoint(tapPoint, true);
}

void UnitSushi::CalcGrapPoint(glm::vec2 tapPoint, bool isEnd) {
  glm::vec2 p = tapPoint + tapOffset;
  // With a camera of its own, the unit is placed where that camera shows the same screen spot: the
  // main camera turns the world point into a screen point, and useCamera turns it back into its
  // own world.
  if (engine::Camera* camera = useCamera.Get())
    if (engine::Camera* main = engine::Camera::Main(Rt())) {
      glm::vec3 screen = main->WorldToScreenPoint(glm::vec3(p, 0));
      p = glm::vec2(camera->ScreenToWorldPoint(glm::vec3(screen.x, screen.y, 0)));
    }
  glm::vec3 s = Object().transform.LocalScale();
  // Moves the origin so that the sprite's centre, plus the hold offset, lands on the point. At
  // scale 2 and a centre offset of 0.3, the origin goes 0.6 to the left.
  float x = p.x - s.x * (bodyCenterOffset.x + bodyHoldOffset.x);
  float y = p.y - s.y * (bodyCenterOffset.y + bodyHoldOffset.y);
  // While held, depth follows the place on the lane, so a nextLength of 3 gives 4. On release it
  // follows the height: a y of -2 gives 8, and lower units get a smaller z.
  float z = isEnd ? y + 10 : nextLength + 1;
  Object().transform.SetPosition({x, y, z});
}

void UnitSushi::AddJointObj(engine::SceneObject* obj) { jointObj.emplace_back(obj); }

engine::SceneObject* UnitSushi::GetJointTarget() {
  if (jointObj.empty()) return nullptr;
  engine::SceneObject* first = jointObj.front().Get();
  // Removed whatever the reference gave, so an entry whose unit has gone cannot block those behind
  // it.
  jointObj.erase(jointObj.begin());
  return first;
}

void UnitSushi::AddErrorObj() {
  if (ControlSequence* sequence = controlSequence.Get())
    if (MyScore* score = sequence->score.Get()) score->combo = 0;
  if (engine::SceneObject* old = errorObj.Get()) Rt().Destroy(old);
  // Dropped at once, so that no reference to the destroyed mark remains if the factory or its
  // template is absent and the method returns early.
  errorObj.Reset();
  CreateSushi* factory = GlobalParam::createSushi(Rt());
  if (!factory || !factory->touchErrorObj) return;
  engine::SceneObject& mark = Rt().Instantiate(*factory->touchErrorObj, &Object());
  mark.transform.SetLocalPosition({0, 0.2f, 0});
  errorObj = &mark;
}

int UnitSushi::GetAddScore() const {
  ComboData* table = GlobalParam::comboData(Rt());
  ControlSequence* sequence = controlSequence.Get();
  MyScore* score = sequence ? sequence->score.Get() : nullptr;
  if (!table || !sushiCell || !score) return 0;
  // The unit's piece count picks the points from the table, and the play's score object then works
  // the chain in.
  return score->MultiCombo(table->GetScore(sushiCell->appear_rate, combo));
}

void UnitSushi::CreateScore(int n) {
  ControlSequence* sequence = controlSequence.Get();
  engine::RectTransform* folder = sequence ? sequence->canvasMiscFolder.Get() : nullptr;
  CreateSushi* factory = GlobalParam::createSushi(Rt());
  if (!folder || !factory || !factory->scoreTemplate) return;
  engine::SceneObject& popup = Rt().Instantiate(*factory->scoreTemplate, &folder->Object());
  if (auto* text = popup.GetComponent<TextAddScore>()) text->AttachUnit(this, n);
}

void UnitSushi::CreateCombo() {
  ControlSequence* sequence = controlSequence.Get();
  MyScore* score = sequence ? sequence->score.Get() : nullptr;
  // The first join after a reset brings the chain to 1 and shows no label; the second, at 2, is
  // the first that does.
  if (!score || score->combo <= 1) return;
  if (TextCombo* old = textCombo.Get()) Rt().Destroy(&old->Object());
  textCombo.Reset();
  engine::RectTransform* folder = sequence->canvasMiscFolder.Get();
  CreateSushi* factory = GlobalParam::createSushi(Rt());
  if (!folder || !factory || !factory->comboTemplate) return;
  engine::SceneObject& popup = Rt().Instantiate(*factory->comboTemplate, &folder->Object());
  textCombo = popup.GetComponent<TextCombo>();
  if (TextCombo* text = textCombo.Get()) text->AttachUnit(this);
}

void UnitSushi::DisappearAllObject() {
  ControlSequence* sequence = controlSequence.Get();
  FolderControl* folder = sequence ? sequence->removeFolder.Get() : nullptr;
  // Without a play (collection, tests) the pieces still fly, as roots of the scene.
  engine::SceneObject* target = folder ? &folder->Object() : nullptr;
  // Each child gets its own component and so its own random direction and spin. Moving it out of
  // the unit first lets the caller destroy the unit without it.
  for (engine::SceneObject* child : Object().Children()) {
    child->SetParent(target, true);
    child->AddComponent<UnitStateDisappear>();
  }
}

void UnitSushi::CalcCenetrOffset() {
  ActionSushi* sushi = Object().GetComponentInChildren<ActionSushi>();
  sushiAct = sushi;
  // Half of the height gained by scaling: a y scale of 1.5 gives 0.25, and a scale of 1 gives 0.
  // Without a piece the previous offset stays.
  if (sushi) particleCenetrOffset = {0, (sushi->Object().transform.LocalScale().y - 1) * 0.5f};
}

void UnitSushi::ShowCollection() {
  if (ActionSushi* sushi = sushiAct.Get()) sushi->SetShadow(false);
  if (ActionPlate* plate = plateAct.Get()) plate->Object().SetActive(false);
}

void UnitSushi::SetCreateSushiAndParentAndCamera(CreateSushi*) {}
