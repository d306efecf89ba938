#include "content/SafeArea.h"

#include <vector>

#include "game/presentation/SetCanvasBounds.h"

namespace content {

engine::RectTransform& FitToSafeArea(engine::SceneObject& parent,
                                     std::initializer_list<std::string_view> names) {
  std::vector<engine::SceneObject*> moved;
  for (engine::SceneObject* child : parent.Children())
    for (std::string_view name : names)
      if (child->name == name) moved.push_back(child);
  engine::RectTransform& panel = engine::RectTransform::CreateChild(parent, "SafeArea");
  panel.SetAnchors({0, 0}, {1, 1});
  panel.SetSizeDelta({0, 0});
  panel.Object().AddComponent<SetCanvasBounds>().panel = &panel;
  if (!moved.empty()) panel.Object().SetSiblingIndex(moved.front()->SiblingIndex());
  // The panel covers the parent exactly, so the local places stay as they were.
  for (engine::SceneObject* child : moved) child->SetParent(&panel.Object(), false);
  return panel;
}

}  // namespace content
