/*
 * Spawns one template in Start and another each time wait_ runs out, placing it at a random preset
 * point or at the origin. Every frame it then gathers the surplus of both folders into
 * removeArray, destroys those objects and empties the list.
 */
#include "game/presentation/AnimationTestManager.h"

#include <algorithm>

#include "engine/ParticleSystem.h"
#include "engine/core/Runtime.h"
#include "game/play/AnimationBase.h"

void AnimationTestManager::Start() {
  // The first step adds one, so that it lands on the configured index.
  if (testType == TestType::Order) --orderIndex;
  Spawn();
  wait_ = loopTimer;
}

void AnimationTestManager::Update() {
  engine::Runtime& rt = Rt();
  // At most one spawn a frame, as a routine waiting between spawns would.
  wait_ -= rt.time.deltaTime;
  if (wait_ <= 0) {
    Spawn();
    // Carries the overshoot over to keep the average pace: with a loopTimer of 1, -0.2 becomes
    // 0.8. A debt longer than one period is dropped, so a slow frame causes no long burst.
    wait_ = std::max(wait_ + loopTimer, 0.0f);
  }
  CollectOldest(objFolderTransform.Get());
  CollectOldest(uiFolderRectTransform ? &uiFolderRectTransform->Object() : nullptr);
  for (const auto& obj : removeArray)
    if (obj) rt.Destroy(obj.Get());
  removeArray.clear();
}

void AnimationTestManager::Spawn() {
  if (particleArray.empty()) return;
  engine::Runtime& rt = Rt();
  const int count = static_cast<int>(particleArray.size());
  int index = orderIndex;
  if (testType == TestType::Order) index = orderIndex + 1;
  if (testType == TestType::Random) index = rt.random.Range(0, count);
  if (index < 0) index = 0;
  // Wraps past the end: with 3 templates, index 3 becomes 0. The index is stored in every mode, so
  // Order continues from the last one used.
  orderIndex = index % count;

  glm::vec3 at(0);
  if (presetFolderTransform) {
    const auto& points = presetFolderTransform->Children();
    if (!points.empty())
      at = points[static_cast<std::size_t>(rt.random.Range(0, static_cast<int>(points.size())))]
               ->transform.Position();
  }

  const engine::TemplateRef& source = particleArray[static_cast<std::size_t>(orderIndex)];
  if (!source) return;
  engine::SceneObject& copy = rt.Instantiate(*source, at, glm::quat(1, 0, 0, 0), objFolderTransform.Get());
  // Interface elements are recognised by their RectTransform and moved out of the scene folder
  // they were created in.
  if (copy.GetComponent<engine::RectTransform>() && uiFolderRectTransform)
    copy.SetParent(&uiFolderRectTransform->Object(), false);

  if (auto* animation = copy.GetComponent<AnimationBase>()) animation->RandomTest(this);
  // A particle emitted at the very end of the duration still gets its startLifetime before the
  // object goes.
  if (auto* particles = copy.GetComponent<engine::ParticleSystem>(); particles && !particles->loop)
    rt.Destroy(&copy, particles->duration + particles->startLifetime);
}

void AnimationTestManager::CollectOldest(engine::SceneObject* folder) {
  if (!folder) return;
  const auto& children = folder->Children();
  // With 5 children and a dispMax of 3, the first 2 are collected; a negative result skips the
  // loop.
  const int extra = static_cast<int>(children.size()) - dispMax;
  for (int i = 0; i < extra; ++i) removeArray.emplace_back(children[static_cast<std::size_t>(i)]);
}
