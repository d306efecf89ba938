#include "game/core/FolderControl.h"

#include "engine/core/Runtime.h"

void FolderControl::Start() {
  if (hideWithStart) Object().SetActive(false);
}

void FolderControl::Update() {
  // The limit applies only while a play controller is set (and still alive).
  if (!controlSequence || max <= 0) return;
  // A destroyed child leaves the count at once, so each surplus child is destroyed exactly once.
  while (Object().ChildCount() > max) Rt().Destroy(Object().GetChild(0));
}

void FolderControl::DestroyAllChild() {
  for (engine::SceneObject* child : Object().Children()) Rt().Destroy(child);
}
