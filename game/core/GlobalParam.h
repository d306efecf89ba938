#pragma once
// The one global object: the registry of the game's managers, the data-version check and the screen limits.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/EnumReflect.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

class PlayerMisc;
class MyDebug;
class StageData;
class SushiData;
class ComboData;
class QuestData;
class CreateSushi;
class LayoutSushi;
class ControlSound;
class MultiSceneLoader;
class AdsFolder;
namespace engine {
class Runtime;
}

class GlobalParam : public engine::Component {
 public:
  ENGINE_NESTED_ENUM(ObjectType, PlayerMisc, MyDebug, StageData, SushiData, ComboData, QuestData, CreateSushi,
                     LayoutSushi, ControlSound, MultiSceneLoader, Ads)

  GlobalParam();

  std::string dataVersionKey = "DataVersion";
  int dataVersion = 1;
  glm::vec3 vlimit1{0};
  glm::vec3 vlimit2{0};
  glm::vec3 vlimitSize{0};

  // The registry of a runtime, and the managers in it; none while the data scene is not loaded.
  static GlobalParam* instance(engine::Runtime& runtime);
  static bool isReady(engine::Runtime& runtime);

  // Each manager's accessor is defined beside that manager's class.
  static PlayerMisc* playerMisc(engine::Runtime& runtime);
  static MyDebug* debugData(engine::Runtime& runtime);
  static StageData* stageData(engine::Runtime& runtime);
  static SushiData* sushiData(engine::Runtime& runtime);
  static ComboData* comboData(engine::Runtime& runtime);
  static QuestData* questData(engine::Runtime& runtime);
  static CreateSushi* createSushi(engine::Runtime& runtime);
  static LayoutSushi* layoutSushi(engine::Runtime& runtime);
  static ControlSound* controlSound(engine::Runtime& runtime);
  static MultiSceneLoader* multiSceneLoader(engine::Runtime& runtime);
  static AdsFolder* ads(engine::Runtime& runtime);

  static glm::vec3 limit1(engine::Runtime& runtime);
  static glm::vec3 limit2(engine::Runtime& runtime);
  static glm::vec3 limitSize(engine::Runtime& runtime);

  void CreateScreenLimit();
  static int GetMinimumPower2(int n);
  /// With no registry yet: requests "Map" as the single scene, then "Data" additively.
  static void CheckLoadDataScene(engine::Runtime& runtime);

  /// The registry lookup: the slot's component, else the first direct child of the registry carrying a T.
  /// A manager whose destruction is due is not handed out: the slot searches again.
  template <class T>
  static T* Lookup(engine::Runtime& runtime, ObjectType objectType) {
    GlobalParam* registry = instance(runtime);
    if (!registry) return nullptr;
    auto& slot = registry->_objectArray[static_cast<int>(objectType)];
    if (engine::Component* held = slot.Get(); !held || held->IsPendingDestroy()) {
      slot.Reset();
      for (engine::SceneObject* child : registry->Object().Children())
        if (T* found = child->GetComponent<T>()) {
          slot = found;
          break;
        }
    }
    return dynamic_cast<T*>(slot.Get());
  }

  void OnCreated() override;
  void Start() override;

 private:
  std::vector<engine::Ref<engine::Component>> _objectArray;
};
