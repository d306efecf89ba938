/*
 * Applies one change to an object and everything below it, or searches there. Layer, color and
 * enable changes hand a visitor to Walk, while the sorting-order change recurses by itself because
 * it also has to carry a result back up. An object without the component in question is passed
 * over, but its children are still visited.
 */
#include "game/core/ExtensionGamoeObject.h"

#include <functional>

#include "engine/ParticleSystem.h"
#include "engine/anim/StateMachine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "game/core/FolderControl.h"
#include "game/core/GlobalParam.h"
#include "game/core/MyDebug.h"

namespace {

void Walk(engine::SceneObject& obj, const std::function<void(engine::SceneObject&)>& visit) {
  visit(obj);
  for (engine::SceneObject* child : obj.Children()) Walk(*child, visit);
}

int ChangeOrder(engine::SceneObject& obj, int n) {
  int result = -1;
  if (auto* r = obj.GetComponent<engine::SpriteRenderer>()) {
    result = r->sortingOrder;
    r->sortingOrder = n;
  }
  for (engine::SceneObject* child : obj.Children()) {
    // Recurses even when a result is already known, since every sprite must get the new order.
    // Example: a root without a sprite over children at 3 and 5 returns 3. An old order of -1
    // counts as no sprite.
    int childResult = ChangeOrder(*child, n);
    if (result == -1) result = childResult;
  }
  return result;
}

}  // namespace

engine::Scene& ExtensionGamoeObject::GetCurrentScene(engine::SceneObject& obj) {
  engine::SceneManager& scenes = obj.Rt().scenes;
  for (int i = 0; i < scenes.SceneCount(); ++i) {
    engine::Scene* scene = scenes.GetSceneAt(i);
    for (engine::SceneObject* root : scene->RootObjects())
      if (root == &obj) return *scene;
  }
  // A nested object is no root, so it lands here too, whatever scene holds it.
  if (engine::Scene* first = scenes.GetSceneAt(0)) return *first;
  // Nothing loaded: the object's own scene, else the persistent one.
  if (engine::Scene* own = obj.GetScene()) return *own;
  return scenes.PersistentScene();
}

void ExtensionGamoeObject::ChangeAllLayerName(engine::SceneObject& obj, const std::string& name) {
  Walk(obj, [&](engine::SceneObject& o) {
    if (auto* r = o.GetComponent<engine::SpriteRenderer>()) r->sortingLayerName = name;
  });
}

int ExtensionGamoeObject::ChangeAllSortingOrder(engine::SceneObject& obj, int n) {
  return ChangeOrder(obj, n);
}

// Depth first: a sprite deep under the first child wins over one on the second child itself.
engine::SpriteRenderer* ExtensionGamoeObject::GetFirstSpriteRenderer(engine::SceneObject& obj) {
  if (auto* r = obj.GetComponent<engine::SpriteRenderer>()) return r;
  for (engine::SceneObject* child : obj.Children())
    if (auto* r = GetFirstSpriteRenderer(*child)) return r;
  return nullptr;
}

void ExtensionGamoeObject::SetEnableAllSpriteRendererAndAnimator(engine::SceneObject& obj, bool flag) {
  Walk(obj, [&](engine::SceneObject& o) {
    if (auto* folder = o.GetComponent<FolderControl>()) folder->SetEnabled(flag);
    if (auto* r = o.GetComponent<engine::SpriteRenderer>()) r->SetEnabled(flag);
    if (auto* m = o.GetComponent<engine::StateMachine>(); m && m->Enabled() != flag) m->SetEnabled(flag);
    if (auto* a = o.GetComponent<engine::AudioSource>(); a && a->Enabled() != flag) a->SetEnabled(flag);
    // Particle objects are destroyed on switching off, so a later call with true does not bring
    // them back. Walk still reads the object's children after this visit, which relies on Destroy
    // leaving it in place until then.
    if (!flag && o.GetComponent<engine::ParticleSystem>()) o.Rt().Destroy(&o);
  });
}

void ExtensionGamoeObject::SetEnableAllAudio(engine::SceneObject& obj, bool flag) {
  Walk(obj, [&](engine::SceneObject& o) {
    for (auto* a : o.GetComponents<engine::AudioSource>())
      if (a->Enabled() != flag) a->SetEnabled(flag);
  });
}

void ExtensionGamoeObject::SetAllChildColor(engine::SceneObject& obj, glm::vec4 color) {
  Walk(obj, [&](engine::SceneObject& o) {
    if (auto* r = o.GetComponent<engine::SpriteRenderer>()) r->color = color;
  });
}

// Touches only the object itself. The flag is written both ways, so a source switched off
// elsewhere comes back on unless the debug setting mutes effects.
void ExtensionGamoeObject::CheckAudioSource(engine::SceneObject& obj) {
  auto* audio = obj.GetComponent<engine::AudioSource>();
  if (!audio) return;
  MyDebug* debug = GlobalParam::debugData(obj.Rt());
  audio->SetEnabled(!(debug && debug->noSE()));
}
