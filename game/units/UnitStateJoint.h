#pragma once
// The unit's joint state: merges the oldest unit dropped on it, scores the join and shows it.
#include "engine/anim/StateBehaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"

class UnitSushi;

class UnitStateJoint : public engine::StateBehaviour {
 public:
  void OnStateEnter(engine::StateMachine& machine, const engine::StateInfo& state) override;

 private:
  /// `srcObj` is the unit that grows, `dstObj` the unit merged into it.
  void MoveObject(engine::SceneObject& srcObj, engine::SceneObject& dstObj);
  /// Moves the pieces of `fromObj` onto `toObj`, each keeping its place relative to the plate.
  void MoveAllSushi(engine::SceneObject& fromObj, engine::SceneObject& toObj);
  /// Swaps the pieces of the two units.
  void ReplaceAllSushi(engine::SceneObject& fromObj, engine::SceneObject& toObj);
  void AddParticle(const engine::TemplateRef& effect, UnitSushi& srcUnit);
};
