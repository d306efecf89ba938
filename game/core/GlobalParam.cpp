/*
 * Keeps the single registry object alive across scene loads and answers the static queries through
 * it. OnCreated gathers the scene's other roots under the registry, drops a duplicate, checks the
 * saved data version and only then publishes the instance; Start then measures the screen. With no
 * instance, the limits read as zero.
 */
#include "game/core/GlobalParam.h"

#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/core/Runtime.h"
#include "game/core/ExtensionGamoeObject.h"
#include "game/core/PlayerSettings.h"
#include "game/core/UtilEnum.h"

engine::Ref<GlobalParam> GlobalParam::_instance;

GlobalParam::GlobalParam() : _objectArray(UtilEnum::GetMax<ObjectType>()) {}

// A registry about to be destroyed counts as absent, so a new one can take its place.
GlobalParam* GlobalParam::instance() {
  GlobalParam* g = _instance.Get();
  return g && !g->IsPendingDestroy() ? g : nullptr;
}

bool GlobalParam::isReady() { return instance() != nullptr; }

glm::vec3 GlobalParam::limit1() { return instance() ? instance()->vlimit1 : glm::vec3(0); }
glm::vec3 GlobalParam::limit2() { return instance() ? instance()->vlimit2 : glm::vec3(0); }
glm::vec3 GlobalParam::limitSize() { return instance() ? instance()->vlimitSize : glm::vec3(0); }

void GlobalParam::OnCreated() {
  engine::Runtime& rt = Rt();
  engine::Scene& scene = ExtensionGamoeObject::GetCurrentScene(Object());
  for (engine::SceneObject* root : scene.RootObjects())
    if (root != &Object()) root->SetParent(&Object());

  // The roots are already attached, so destroying a duplicate also removes the managers that came
  // with it.
  if (instance()) {
    rt.Destroy(&Object());
    return;
  }

  engine::PrefStore& prefs = rt.Prefs();
  int stored = prefs.GetInt(dataVersionKey, 0);
  engine::Log::Info("Data Version: " + std::to_string(stored) + " -> " + std::to_string(dataVersion));
  if (stored != dataVersion) {
    PlayerSettings::WipeProgress(prefs);
    // Written after the wipe, which deletes this key too unless it starts with "Setting". A
    // missing key reads as 0, so a first launch with version 1 also wipes.
    prefs.SetInt(dataVersionKey, dataVersion);
  }

  _instance = this;
  rt.scenes.KeepAcrossLoads(Object());
}

void GlobalParam::Start() { CreateScreenLimit(); }

void GlobalParam::CreateScreenLimit() {
  engine::Camera* camera = engine::Camera::Main();
  if (!camera) return;
  const engine::Screen& screen = Rt().screen;
  vlimit1 = camera->ScreenToWorldPoint({0, 0, 0});
  vlimit2 = camera->ScreenToWorldPoint({float(screen.width), float(screen.height), 0});
  vlimitSize = vlimit2 - vlimit1;
}

// Gives the largest power of two not above n, but at least 64: 300 gives 256, 10 gives 64. From n
// = 2^30 on, doubling p would overflow.
int GlobalParam::GetMinimumPower2(int n) {
  int p = 128;
  while (p <= n) p *= 2;
  return p / 2;
}

void GlobalParam::CheckLoadDataScene() {
  if (instance()) return;
  engine::Runtime& rt = engine::Runtime::Current();
  rt.scenes.LoadScene("Map", engine::LoadMode::Single);
  rt.scenes.LoadScene("Data", engine::LoadMode::Additive);
}
