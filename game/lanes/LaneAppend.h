#pragma once
// The append lane of the rarity events: shows one unit of the rare (later the super-rare) kind where it
// will join the end of the next lane's queue, blends its scale towards that slot's scale during the
// display animation, and hands it over to the next lane when the display ends.
#include <glm/glm.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "game/lanes/LaneBase.h"

class LaneNext;

class LaneAppend : public LaneBase {
 public:
  // Parameters of the append lane's graph: speeds of the waits for each rarity event, and its start.
  static constexpr const char* kRareTime = "RareTime";
  static constexpr const char* kSuperRareTime = "SuperRareTime";
  static constexpr const char* kFeverTime = "FeverTime";
  static constexpr const char* kStart = "Start";

  /// Holder inside the lane's object that carries the shown unit; never moved by the code.
  engine::Ref<engine::SceneObject> moveTransform;
  /// The display animation; only its length is read.
  engine::AnimationClipRef dispAnim;
  /// Scale of the queue slot the shown unit will take.
  glm::vec3 targetScale{1};
  /// Blend from scale 1 to targetScale, driven by the display animation.
  float scaleMulti = 0;
  engine::Ref<LaneNext> laneNext;

  /// Times the waits of the state machine so that each display ends at the next lane's event.
  void Start() override;
  void Update() override;
  void StartPlayable() override;
  void AddMenuWithRate(SushiData::AppearRate appearRate) override;
  /// Hands the shown unit over to the next lane as the last unit of its queue.
  void AddMenuEnd() override;
  void SetLaneNext(LaneNext* value) { laneNext = value; }

 private:
  void AddMenu(SushiData::SushiType sushiType);
};
