#pragma once
// The animation test bench: spawns one template after another at random spawn points, so that effects
// and animated interface pieces can be watched in turn, and keeps only the newest few on screen.
#include <vector>

#include "engine/EnumReflect.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/ui/RectTransform.h"

class AnimationTestManager : public engine::Component {
 public:
  ENGINE_NESTED_ENUM(TestType, Order, Fixed, Random)

  TestType testType = TestType::Order;
  int orderIndex = 0;
  engine::Ref<engine::SceneObject> presetFolderTransform;    // its children are the spawn points
  engine::Ref<engine::SceneObject> objFolderTransform;       // parent of spawned scene objects
  engine::Ref<engine::RectTransform> uiFolderRectTransform;  // parent of spawned interface elements
  std::vector<engine::TemplateRef> particleArray;
  float loopTimer = 1;
  int dispMax = 3;
  std::vector<engine::Ref<engine::SceneObject>> removeArray;

  void Start() override;
  void Update() override;

 private:
  void Spawn();
  /// The oldest children of `folder` beyond the newest dispMax go into removeArray.
  void CollectOldest(engine::SceneObject* folder);

  float wait_ = 0;
};
