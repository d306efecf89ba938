#pragma once
// The player's hand: a queue of up to `nextMax` units on an elliptic arc. It deals kinds in runs, lets the
// front unit follow the finger and drops it on the conveyor unit under the finger when the finger lifts.
// Its state machine, timed from the stage row, brings the rare and super-rare kinds and the fever.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "game/lanes/LaneBase.h"

class MyInput;

class LaneNext : public LaneBase {
 public:
  // Parameters of the next lane's graph: speeds of the waits for each rarity event, and its triggers.
  static constexpr const char* kRareTime = "RareTime";
  static constexpr const char* kSuperRareTime = "SuperRareTime";
  static constexpr const char* kFeverTime = "FeverTime";
  static constexpr const char* kStart = "Start";
  static constexpr const char* kBaseStart = "BaseStart";
  static constexpr const char* kStop = "Stop";

  using SushiType = SushiData::SushiType;

  int nextMax = 6;
  /// Centre of the queue's arc, in world coordinates.
  glm::vec3 basePos{0, 3.6f, 0};
  /// Last touch point given to SetTapPoint.
  glm::vec3 targetPos{0};
  /// Where the front unit is shown while it is dragged or glides back.
  glm::vec3 dispPos{0};
  /// A finger is down: the front unit follows targetPos.
  bool nowTapFlag = false;
  /// The front unit is under drag control (following or gliding back) instead of resting in its slot.
  bool tapOnceFlag = false;
  float lenx = 2.6f;
  float leny = 0.6f;
  /// Units still to deal of the current run.
  int contCount = 0;
  int contMin = -3;
  int contMax = 3;
  SushiType contType = SushiType::Maguro;

  MyInput* input() const;
  void input(MyInput* value);

  /// Slot value along the arc of queue position `index`.
  float GetNextLength(int index) const;
  /// The point of the arc at `len`.
  glm::vec3 GetDispPoint(float len) const;
  /// Uniform scale of queue position `index`.
  glm::vec3 GetNextScale(int index) const;
  /// Appends every entry of `useArray`, in order, `n` times.
  void AddSushiArray(const std::vector<SushiType>& useArray, int n);
  /// Starts a new run; with `withLast` the last queued unit may count as its first unit.
  void ResetNext(bool withLast);
  /// Drag control while the play allows pausing: the front unit follows `p` while `f` is set.
  void SetTapPoint(glm::vec3 p, bool f);
  bool IsNowTapFlag() const { return nowTapFlag; }
  /// The main camera's world point (x, y) for a screen point.
  glm::vec2 GetTappedPosition(glm::vec3 position) const;

  void Start() override;
  void Update() override;
  void StartPlayable() override;
  void AddMenuWithRate(SushiData::AppearRate appearRate) override;
  /// With `flag` set: logs the drag flags and releases any drag, so the front unit glides back.
  void SetAnimStop(bool flag) override;

 private:
  void Update2();
  void UpdateTouchBegan(const std::string& fingerId, glm::vec2 tapPoint);
  void UpdateTouchMoved(const std::string& fingerId, glm::vec2 tapPoint);
  /// The drop of the front unit at `tapPoint`.
  void UpdateTouchEnded(const std::string& fingerId, glm::vec2 tapPoint);
  bool IsPauseEnabled() const;

  engine::Ref<MyInput> _input;
  engine::Ref<engine::SceneObject> frontUnit_;  // the front unit the drag state belongs to
  std::vector<engine::SceneObject*> queue_;     // Update's list of the units, filled anew each frame
};
