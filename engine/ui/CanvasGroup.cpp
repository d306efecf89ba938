/*
 * Folds the enabled groups met while climbing from an object to the root into one value: a product
 * for alpha, a logical and for the two flags. With no group in the way the answers are 1 and true.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/SceneObject.h"

namespace engine {
namespace {
template <class Fn>
void ForGroups(const SceneObject& object, Fn&& fn) {
  for (const SceneObject* o = &object; o; o = o->Parent()) {
    bool stop = false;
    for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
      if (!g->Enabled()) continue;
      fn(*g);
      // Ends the climb only after the object's other groups have counted too.
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) return;
  }
}
}  // namespace

float CanvasGroup::GroupAlpha(const SceneObject& object) {
  float a = 1;
  ForGroups(object, [&](CanvasGroup& g) { a *= g.alpha; });
  return a;
}

bool CanvasGroup::GroupsAllowInteraction(const SceneObject& object) {
  bool ok = true;
  ForGroups(object, [&](CanvasGroup& g) { ok = ok && g.interactable; });
  return ok;
}

bool CanvasGroup::GroupsBlockRaycasts(const SceneObject& object) {
  bool ok = true;
  ForGroups(object, [&](CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
  return ok;
}

}  // namespace engine
