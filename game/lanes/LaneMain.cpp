/*
 * Carries units along a straight line and refills it behind them. The lane's states call Move with
 * a distance; Move shifts or destroys the units, then AddSushiLoop turns the same distance into
 * new ones, whose kind AppearNewSushi picks and which SetDirection attaches. Start has to run
 * first: while endDist is 0, Move destroys every unit it finds.
 */
#include "game/lanes/LaneMain.h"

#include <algorithm>
#include <glm/gtc/constants.hpp>
#include <utility>

#include "engine/anim/StateMachine.h"
#include "engine/core/Runtime.h"
#include "engine/world/BoxCollider2D.h"
#include "game/core/GlobalParam.h"
#include "game/data/StageDataCell.h"
#include "game/units/CreateSushi.h"
#include "game/units/UnitSushi.h"

void LaneMain::Start() {
  LaneBase::Start();
  // One full spacing is credited in advance, so a unit is also due at distance 0 when the empty
  // belt is first filled.
  xForAppear = widthMargin;
  if (engine::SceneObject* s = startObj.Get()) startPos = s->transform.Position();
  if (engine::SceneObject* e = endObj.Get()) endPos = e->transform.Position();
  endDist = glm::distance(startPos, endPos);
  if (startObj) Rt().Destroy(startObj.Get());
  if (endObj) Rt().Destroy(endObj.Get());
  if (stageCell)
    sushiArray = {stageCell->normal1, stageCell->normal2, stageCell->rare1, stageCell->superrare1};
}

void LaneMain::Move(float runSpeed) {
  // An empty belt advances by its whole length at once, which fills it. With endDist 20 and
  // spacing 4, the first call raises xForAppear to 24 and places units at 20, 16, 12, 8, 4 and 0.
  if (Object().ChildCount() == 0) runSpeed = endDist;
  const glm::vec3 d = GetTransform().Rotation() * glm::vec3(runSpeed, 0, 0);
  const glm::vec2 start(startPos);
  for (engine::SceneObject* unit : Object().WalkChildren()) {
    const glm::vec3 p = unit->transform.Position() + d;
    // Distance is measured in x and y only, because z holds the remaining distance: 5 units along
    // a belt of 20 gives z = 15, so z falls as a unit advances.
    const float dist = glm::distance(start, glm::vec2(p));
    if (dist < endDist)
      unit->transform.SetPosition({p.x, p.y, endDist - dist});
    else
      Rt().Destroy(unit);
  }
  AddSushiLoop(runSpeed);
}

void LaneMain::AddSushiLoop(float runSpeed) {
  xForAppear += runSpeed;
  // A slot without a kind to deal stays empty; its distance is consumed all the same.
  while (widthMargin > 0 && xForAppear >= widthMargin) {
    // The remainder is how far the new unit should already have travelled. With spacing 4, 3.9 +
    // 0.3 leaves 0.2, so the unit enters at 0.2 and the gaps stay even at any frame rate.
    xForAppear -= widthMargin;
    if (engine::SceneObject* obj = AppearNewSushi(*this, xForAppear))
      if (auto* box = obj->GetComponent<engine::BoxCollider2D>()) box->SetEnabled(true);
  }
}

engine::SceneObject* LaneMain::AppearNewSushi(LaneMain& lm, float x) {
  using SushiType = SushiData::SushiType;
  // One counter per distinct kind, so a kind listed twice in sushiArray gets no extra weight in
  // the first choice.
  std::vector<std::pair<SushiType, int>> counts;
  for (SushiType kind : sushiArray)
    if (std::none_of(counts.begin(), counts.end(), [&](const auto& c) { return c.first == kind; }))
      counts.emplace_back(kind, 0);

  std::vector<engine::SceneObject*> lanes;
  if (engine::SceneObject* container = Object().Parent()) {
    for (engine::SceneObject* child : container->Children())
      if (child->GetComponent<LaneMain>()) lanes.push_back(child);
  } else {
    lanes.push_back(&Object());
  }
  for (engine::SceneObject* lane : lanes) {
    const int n = lane->ChildCount();
    // Only the last two children of each conveyor count as recent; max keeps the index valid on a
    // belt with fewer.
    for (int i = std::max(0, n - 2); i < n; ++i) {
      auto* unit = lane->GetChild(i)->GetComponent<UnitSushi>();
      if (!unit || !unit->sushiCell) continue;
      for (auto& c : counts)
        if (c.first == unit->sushiCell->type) ++c.second;
    }
  }

  std::vector<SushiType> candidates;
  for (const auto& c : counts)
    if (c.second == 0) candidates.push_back(c.first);
  // Two belts can show all four kinds among their recent units. The rule then relaxes to avoiding
  // only the kind of lm's last unit: if that is D, then A, B and C remain. Nothing remains if
  // every entry equals that kind.
  if (candidates.empty()) {
    const int n = lm.Object().ChildCount();
    UnitSushi* last = n > 0 ? lm.Object().GetChild(n - 1)->GetComponent<UnitSushi>() : nullptr;
    for (SushiType kind : sushiArray)
      if (!last || !last->sushiCell || kind != last->sushiCell->type) candidates.push_back(kind);
  }
  if (candidates.empty()) return nullptr;

  CreateSushi* factory = GlobalParam::createSushi(Rt());
  if (!factory) return nullptr;
  const SushiType kind = candidates[Rt().random.Range(0, static_cast<int>(candidates.size()))];
  // This offset leaves out the lane's start; SetDirection follows with a tap from the origin to
  // startPos.
  const glm::vec3 point = GetTransform().Rotation() * glm::vec3(x, 0, 0);
  engine::SceneObject* obj = factory->GetRandomSushiObject(kind, glm::vec2(point));
  if (!obj) return nullptr;
  auto* unit = obj->GetComponent<UnitSushi>();
  if (!unit) return obj;
  unit->controlSequence = controlSequence;
  lm.SetDirection(*unit);
  return obj;
}

void LaneMain::SetDirection(UnitSushi& us) {
  us.Object().SetParent(&Object(), true);
  us.TapAction({0, 0});
  us.TapEndAction(glm::vec2(startPos));
  if (startPos.x > endPos.x)
    if (ActionSushi* piece = us.sushiAct.Get())
      piece->GetTransform().SetRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
}

void LaneMain::SetAnimStop(bool flag) {
  if (auto* machine = GetComponent<engine::StateMachine>()) machine->SetBool(kStop, flag);
}
