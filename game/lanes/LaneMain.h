#pragma once
// One conveyor belt: units ride from its start marker to its end marker at the lane's speed, evenly
// spaced; a unit that reaches the end is removed and a new one enters at the start each time the belt
// has moved by one spacing. The lane's state machine moves it (LaneMainReady, LaneMainMove, LaneMainStop).
#include <glm/glm.hpp>

#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "game/lanes/LaneBase.h"

class UnitSushi;

class LaneMain : public LaneBase {
 public:
  /// The conveyor graph's bool: the belt stands still while it is set.
  static constexpr const char* kStop = "Stop";

  engine::Ref<engine::SceneObject> startObj;
  engine::Ref<engine::SceneObject> endObj;
  /// Belt speed in world units per second.
  float speed = 2;
  /// Distance between consecutive units along the belt.
  float widthMargin = 4;
  /// How far the belt has moved since the last unit entered.
  float xForAppear = 0;
  glm::vec3 startPos{0};
  glm::vec3 endPos{0};
  float endDist = 0;

  /// Reads and removes the markers and takes the stage's four kinds.
  void Start() override;

  /// Moves every unit `runSpeed` world units along the lane, removes those past the end, adds new ones.
  void Move(float runSpeed);
  /// Adds a unit for every spacing the belt has moved, each at the distance it has travelled since.
  void AddSushiLoop(float runSpeed);
  /// Makes one unit for `lm` at distance `x` from its start, of a kind unlike the latest on either
  /// conveyor; none when no kind can be chosen.
  engine::SceneObject* AppearNewSushi(LaneMain& lm, float x);
  /// Puts a new unit on this lane at its start, turned to face the way it travels.
  void SetDirection(UnitSushi& us);
  /// Holds the lane in its stopped state while `flag` is set.
  void SetAnimStop(bool flag) override;
};
