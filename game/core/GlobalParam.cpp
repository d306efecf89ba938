#include "game/core/GlobalParam.h"

#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/core/Runtime.h"
#include "game/core/ExtensionGamoeObject.h"
#include "game/core/PlayerSettings.h"
#include "game/core/UtilEnum.h"

namespace {
// The live registry of one runtime (`_instance`).
struct RegistryInstance {
  explicit RegistryInstance(engine::Runtime&) {}
  engine::Ref<GlobalParam> _instance;
};
}  // namespace

GlobalParam::GlobalParam() : _objectArray(UtilEnum::GetMax<ObjectType>()) {}

GlobalParam* GlobalParam::instance(engine::Runtime& runtime) {
  GlobalParam* g = runtime.Service<RegistryInstance>()._instance.Get();
  return g && !g->IsPendingDestroy() ? g : nullptr;
}

bool GlobalParam::isReady(engine::Runtime& runtime) { return instance(runtime) != nullptr; }

glm::vec3 GlobalParam::limit1(engine::Runtime& runtime) {
  GlobalParam* g = instance(runtime);
  return g ? g->vlimit1 : glm::vec3(0);
}
glm::vec3 GlobalParam::limit2(engine::Runtime& runtime) {
  GlobalParam* g = instance(runtime);
  return g ? g->vlimit2 : glm::vec3(0);
}
glm::vec3 GlobalParam::limitSize(engine::Runtime& runtime) {
  GlobalParam* g = instance(runtime);
  return g ? g->vlimitSize : glm::vec3(0);
}

void GlobalParam::OnCreated() {
  engine::Runtime& rt = Rt();
  engine::Scene& scene = ExtensionGamoeObject::GetCurrentScene(Object());
  for (engine::SceneObject* root : scene.RootObjects())
    if (root != &Object()) root->SetParent(&Object());

  if (instance(rt)) {
    rt.Destroy(&Object());
    return;
  }

  engine::PrefStore& prefs = rt.Prefs();
  const std::int64_t stored = prefs.GetInt(dataVersionKey, 0);
  engine::Log::Info("Data Version: " + std::to_string(stored) + " -> " + std::to_string(dataVersion));
  if (stored != dataVersion) {
    PlayerSettings::WipeProgress(prefs);
    prefs.SetInt(dataVersionKey, dataVersion);
  }

  rt.Service<RegistryInstance>()._instance = this;
  rt.scenes.KeepAcrossLoads(Object());
}

void GlobalParam::Start() { CreateScreenLimit(); }

void GlobalParam::CreateScreenLimit() {
  engine::Camera* camera = engine::Camera::Main(Rt());
  if (!camera) return;
  const engine::Screen& screen = Rt().screen;
  vlimit1 = camera->ScreenToWorldPoint({0, 0, 0});
  vlimit2 = camera->ScreenToWorldPoint({float(screen.width), float(screen.height), 0});
  vlimitSize = vlimit2 - vlimit1;
}

int GlobalParam::GetMinimumPower2(int n) {
  int p = 128;
  while (p <= n) p *= 2;
  return p / 2;
}

void GlobalParam::CheckLoadDataScene(engine::Runtime& rt) {
  if (instance(rt)) return;
  rt.scenes.LoadScene("Map", engine::LoadMode::Single);
  rt.scenes.LoadScene("Data", engine::LoadMode::Additive);
}
