/*
 * Instantiates the lane templates under its own object and gives each lane the stage row before
 * that lane's Start uses it. No list of lanes is kept: the later commands walk the direct children
 * and forward to those with a LaneBase. The next lane is built first because the append lane takes
 * a reference to it.
 */
#include "game/lanes/LaneFolder.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/core/ExtensionGamoeObject.h"
#include "game/core/GlobalParam.h"
#include "game/data/StageDataCell.h"
#include "game/lanes/LaneAppend.h"
#include "game/lanes/LaneMain.h"
#include "game/lanes/LaneNext.h"
#include "game/units/MyInput.h"

void LaneFolder::MakeLane() {
  engine::Runtime& rt = Rt();
  engine::SceneObject& container = Object();

  if (nextTemplate) {
    engine::SceneObject& obj = rt.Instantiate(*nextTemplate, glm::vec3(0), glm::quat(1, 0, 0, 0), &container);
    if (auto* next = obj.GetComponent<LaneNext>()) {
      // The input is looked up from the container's parent; without a parent the next lane gets
      // none, and its Update then skips the touches.
      if (engine::SceneObject* owner = container.Parent())
        next->input(ExtensionGamoeObject::GetScriptFromChild<MyInput>(*owner));
      next->stageCell = stageCell;
      laneNext = next;
    }
  }
  if (appendTemplate) {
    engine::SceneObject& obj =
        rt.Instantiate(*appendTemplate, glm::vec3(0), glm::quat(1, 0, 0, 0), &container);
    if (auto* append = obj.GetComponent<LaneAppend>()) {
      append->stageCell = stageCell;
      append->laneNext = laneNext;
    }
  }
  // The conveyors take their angle, speed and height from the row, so without one none are built.
  if (!mainTemplate || !stageCell) return;
  const struct {
    int rotate;
    float speed;
    float height;
  } lanes[] = {{stageCell->lane_rotate1, stageCell->lane_speed1, stageCell->lane_height1},
               {stageCell->lane_rotate2, stageCell->lane_speed2, stageCell->lane_height2}};
  for (const auto& lane : lanes) {
    engine::SceneObject& obj = rt.Instantiate(*mainTemplate, glm::vec3(0), glm::quat(1, 0, 0, 0), &container);
    // The height is a fraction of the limit area: with limit1.y = -5 and limitSize.y = 10, 0.25
    // gives y = -2.5. LaneMain::Start reads world positions of its markers, so the pose must be
    // set before it runs.
    obj.transform.SetPosition(
        {0, GlobalParam::limitSize(Rt()).y * lane.height + GlobalParam::limit1(Rt()).y, 0});
    obj.transform.SetRotation(engine::EulerDegrees({0, 0, static_cast<float>(lane.rotate)}));
    if (auto* main = obj.GetComponent<LaneMain>()) {
      main->stageCell = stageCell;
      main->speed = lane.speed;
    }
  }
}

void LaneFolder::StartPlayable() {
  for (engine::SceneObject* child : Object().Children())
    if (auto* lane = child->GetComponent<LaneBase>()) lane->StartPlayable();
}

void LaneFolder::SetAnimStop(bool flag) {
  for (engine::SceneObject* child : Object().Children())
    if (auto* lane = child->GetComponent<LaneBase>()) lane->SetAnimStop(flag);
}

void LaneFolder::GameOver() {
  for (engine::SceneObject* child : Object().Children())
    if (auto* lane = child->GetComponent<LaneBase>()) {
      lane->GameOver();
      child->SetActive(false);
    }
}
