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

  static GlobalParam* instance();
  static bool isReady();

  // Each manager's accessor is defined beside that manager's class.
  static PlayerMisc* playerMisc();
  static MyDebug* debugData();
  static StageData* stageData();
  static SushiData* sushiData();
  static ComboData* comboData();
  static QuestData* questData();
  static CreateSushi* createSushi();
  static LayoutSushi* layoutSushi();
  static ControlSound* controlSound();
  static MultiSceneLoader* multiSceneLoader();
  static AdsFolder* ads();

  static glm::vec3 limit1();
  static glm::vec3 limit2();
  static glm::vec3 limitSize();

  void CreateScreenLimit();
  static int GetMinimumPower2(int n);
  /// With no registry yet: requests "Map" as the single scene, then "Data" additively.
  static void CheckLoadDataScene();

  /// The registry lookup: the slot's component, else the first direct child of the registry carrying a T.
  template <class T>
  static T* Lookup(ObjectType objectType) {
    GlobalParam* registry = instance();
    if (!registry) return nullptr;
    auto& slot = registry->_objectArray[static_cast<int>(objectType)];
    if (!slot) {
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
  static engine::Ref<GlobalParam> _instance;
  std::vector<engine::Ref<engine::Component>> _objectArray;
};
