#include "game/core/FolderControl.h"

#include <vector>

#include "engine/core/Runtime.h"

void FolderControl::Start() {
  if (hideWithStart) Object().SetActive(false);
}

void FolderControl::Update() {
  // The limit applies only while a play controller is set (and still alive).
  if (!controlSequence || max <= 0) return;
  // A child counts as gone from the moment its destruction is asked, even with a delay that has not run
  // out, so each surplus child is destroyed exactly once and live ones are kept.
  std::vector<engine::SceneObject*> staying;
  for (engine::SceneObject* child : Object().Children())
    if (!child->IsDestroyRequested()) staying.push_back(child);
  for (std::size_t i = 0; i + max < staying.size(); ++i) Rt().Destroy(staying[i]);
}

void FolderControl::DestroyAllChild() {
  for (engine::SceneObject* child : Object().Children()) Rt().Destroy(child);
}
