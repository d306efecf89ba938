#pragma once
// Operations on a scene object and its subtree; walks visit the object first, then its children in order.
#include <glm/glm.hpp>
#include <string>

#include "engine/SpriteRenderer.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

class ExtensionGamoeObject {
 public:
  /// The first loaded scene (by load index) in which `obj` is a root; the scene at index 0 otherwise.
  static engine::Scene& GetCurrentScene(engine::SceneObject& obj);
  static void ChangeAllLayerName(engine::SceneObject& obj, const std::string& name);
  /// Sets every sprite's order to `n`; returns the first old order that was not -1 (pre-order), else -1.
  static int ChangeAllSortingOrder(engine::SceneObject& obj, int n);
  static engine::SpriteRenderer* GetFirstSpriteRenderer(engine::SceneObject& obj);
  static void SetEnableAllSpriteRendererAndAnimator(engine::SceneObject& obj, bool flag);
  static void SetEnableAllAudio(engine::SceneObject& obj, bool flag);
  static void SetAllChildColor(engine::SceneObject& obj, glm::vec4 color);
  /// The T of the first direct child that has one (the object itself and grandchildren are not looked at).
  template <class T>
  static T* GetScriptFromChild(engine::SceneObject& obj) {
    for (engine::SceneObject* child : obj.Children())
      if (T* t = child->GetComponent<T>()) return t;
    return nullptr;
  }
  static void CheckAudioSource(engine::SceneObject& obj);
};
