/*
 * Merges one queued unit into the unit that owns the state machine each time the state is entered.
 * The incoming unit is brought to the same parent and position, then MoveObject raises the counts,
 * moves or swaps pieces according to the new piece count, and sends what is left of the incoming
 * unit flying. Only then does it refresh the particle offset and add effects, voice, score and
 * combo popups, which read the counts and the offset set before. UnitSushi holds the queue and
 * raises the parameter that leads here.
 */
#include "game/units/UnitStateJoint.h"

#include <vector>

#include "engine/Camera.h"
#include "engine/ParticleSystem.h"
#include "engine/anim/StateMachine.h"
#include "engine/core/Runtime.h"
#include "game/core/GlobalParam.h"
#include "game/play/ControlSequence.h"
#include "game/play/MyScore.h"
#include "game/presentation/AnimCamera.h"
#include "game/sound/ControlSound.h"
#include "game/units/ActionSushi.h"
#include "game/units/CreateSushi.h"
#include "game/units/LayoutSushi.h"
#include "game/units/LayoutSushiCell.h"
#include "game/units/UnitSushi.h"

namespace {

constexpr int kSmokeCombo = 5;

// Each count from 2 to 4 has its own voice; 5 and everything above share the last one.
ControlSound::VoiceType JointVoice(int pieces) {
  switch (pieces) {
    case 2:
      return ControlSound::VoiceType::V02p1;
    case 3:
      return ControlSound::VoiceType::V13p1;
    case 4:
      return ControlSound::VoiceType::V33p1;
    default:
      return ControlSound::VoiceType::V44p1;
  }
}

}  // namespace

void UnitStateJoint::OnStateEnter(engine::StateMachine& machine, const engine::StateInfo&) {
  engine::SceneObject& target = machine.Object();
  UnitSushi* unit = target.GetComponent<UnitSushi>();
  engine::SceneObject* incoming = unit ? unit->GetJointTarget() : nullptr;
  // Cleared before the checks below, so a rejected entry lowers the flag too. UnitSushi::Update
  // raises it again while the queue still holds units.
  machine.SetBool(UnitSushi::kJointParameter, false);
  // A queued unit may have gone meanwhile (game over) or been merged elsewhere in this frame.
  if (!incoming || incoming == &target || incoming->IsPendingDestroy() ||
      !incoming->GetComponent<UnitSushi>())
    return;
  incoming->SetParent(target.Parent(), true);
  incoming->transform.SetPosition(target.transform.Position());
  MoveObject(target, *incoming);
}

void UnitStateJoint::MoveObject(engine::SceneObject& srcObj, engine::SceneObject& dstObj) {
  UnitSushi& srcUnit = *srcObj.GetComponent<UnitSushi>();
  UnitSushi& dstUnit = *dstObj.GetComponent<UnitSushi>();
  LayoutSushi* library = GlobalParam::layoutSushi(srcObj.Rt());
  LayoutSushiCell* layout =
      library && srcUnit.sushiCell ? library->GetLayoutObject(srcUnit.sushiCell->layout) : nullptr;

  // Adds all the pieces of the other unit, so 2 and 2 make 4, while the play's chain below grows
  // by one for each join whatever the sizes.
  srcUnit.combo += dstUnit.combo;
  ControlSequence* sequence = srcUnit.controlSequence.Get();
  if (MyScore* score = sequence ? sequence->score.Get() : nullptr) score->combo += 1;
  // Must come after both counts have gone up: a unit of 2 that takes in 1 is scored as 3 pieces,
  // with this join already in the chain.
  int add = srcUnit.GetAddScore();

  const int pieces = srcUnit.combo;
  const int bigMode = layout ? layout->changeBigModeCombo : LayoutSushiCell::kDefaultBigModeCombo;
  if (pieces < bigMode) {
    MoveAllSushi(dstObj, srcObj);
    if (layout) layout->CopyLayout(srcObj, pieces);
  } else if (pieces == bigMode) {
    // On reaching the threshold exactly, the incoming pieces stay and the unit's old ones go to
    // the other unit, to fly off with its plate. Above the threshold no piece changes hands, so
    // the incoming ones all fly off.
    ReplaceAllSushi(dstObj, srcObj);
    if (layout) layout->BigModeLayout(srcObj, pieces);
  } else if (layout) {
    layout->BigModeLayout(srcObj, pieces);
  }

  // Has to run before the destroy, so that the plate and any pieces on the merged unit are no
  // longer its children when it goes.
  dstUnit.DisappearAllObject();
  srcObj.Rt().Destroy(&dstObj);
  // Needs the final pieces and their layout, because it reads a piece's scale; AddParticle places
  // the effects with the result.
  srcUnit.CalcCenetrOffset();

  if (CreateSushi* factory = GlobalParam::createSushi(srcObj.Rt())) {
    AddParticle(factory->tamaObj, srcUnit);
    AddParticle(factory->bouObj, srcUnit);
  }
  if (ControlSound* sound = GlobalParam::controlSound(srcObj.Rt())) sound->Play(JointVoice(pieces));
  srcUnit.CreateScore(add);
  srcUnit.CreateCombo();
  // Smoke belongs to the join that lands on exactly 5, while the shake comes at 5 and at each
  // larger count: 4 and 2 make 6, which shakes without smoke.
  if (pieces == kSmokeCombo)
    if (CreateSushi* factory = GlobalParam::createSushi(srcObj.Rt())) AddParticle(factory->smokeObj, srcUnit);
  if (pieces >= kSmokeCombo)
    if (engine::Camera* camera = engine::Camera::Main(srcObj.Rt()))
      if (auto* shake = camera->GetComponent<AnimCamera>()) shake->SetShake(pieces);
}

void UnitStateJoint::MoveAllSushi(engine::SceneObject& fromObj, engine::SceneObject& toObj) {
  // Pieces that come in face the way the unit's own piece faces (mirrored on a right-to-left belt).
  UnitSushi* unit = toObj.GetComponent<UnitSushi>();
  ActionSushi* facing = unit ? unit->sushiAct.Get() : nullptr;
  const glm::quat rotation = facing ? facing->GetTransform().Rotation() : glm::quat(1, 0, 0, 0);
  for (engine::SceneObject* child : fromObj.Children()) {
    if (!child->GetComponent<ActionSushi>()) continue;
    // Reparenting can change the local position, so it is saved first and put back: a piece at
    // height 0.2 on the old plate sits at 0.2 on the new one.
    glm::vec3 local = child->transform.LocalPosition();
    child->SetParent(&toObj, true);
    child->transform.SetLocalPosition(local);
    if (facing) child->transform.SetRotation(rotation);
  }
}

void UnitStateJoint::ReplaceAllSushi(engine::SceneObject& fromObj, engine::SceneObject& toObj) {
  // The old pieces are listed before the others arrive, since afterwards both sets are children of
  // the same unit and could not be told apart.
  std::vector<engine::SceneObject*> old;
  for (engine::SceneObject* child : toObj.Children())
    if (child->GetComponent<ActionSushi>()) old.push_back(child);
  MoveAllSushi(fromObj, toObj);
  for (engine::SceneObject* child : old) {
    glm::vec3 local = child->transform.LocalPosition();
    child->SetParent(&fromObj, true);
    child->transform.SetLocalPosition(local);
  }
}

void UnitStateJoint::AddParticle(const engine::TemplateRef& effect, UnitSushi& srcUnit) {
  if (!effect) return;
  engine::Runtime& rt = srcUnit.Rt();
  engine::SceneObject& obj = rt.Instantiate(*effect, &srcUnit.Object());
  obj.transform.SetLocalPosition({srcUnit.particleCenetrOffset.x, srcUnit.particleCenetrOffset.y, 0});
  // Leaves time for a particle born at the very end of emission: a duration of 1 and a lifetime of
  // 0.5 keep the object for 1.5 seconds.
  if (auto* particles = obj.GetComponent<engine::ParticleSystem>())
    rt.Destroy(&obj, particles->duration + particles->startLifetime);
}
