#pragma once
// The shipped data scene and map, with the play's scenes as empty stand-ins that record their arrival, ads
// answering at once and a finger on the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/ads/AdService.h"
#include "engine/anim/StateMachine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextLabel.h"
#include "game/ads/AdsResume.h"
#include "game/core/GlobalParam.h"
#include "game/core/MyDebug.h"
#include "game/data/QuestData.h"
#include "game/data/StageData.h"
#include "game/map/MainMap.h"
#include "game/map/MapButton.h"
#include "game/map/MapLoading.h"
#include "game/map/QuestDialog.h"
#include "game/sound/ControlSound.h"
#include "game/sound/ControlSoundCell.h"

namespace map_test {

constexpr float kFrame = 1.0f / 60;

class MapWorld {
 public:
  /// `adFlags` as for --ads.
  explicit MapWorld(const std::string& adFlags = "latency=0") {
    engine::AdSettings settings;
    EXPECT_EQ(settings.ApplyFlag(adFlags), std::nullopt);
    rt.Service<engine::AdService>().Configure(settings);
    content::RegisterContent(rt);
    for (const char* name : {"GameMain", "Stage01", "Stage02", "Stage03"})
      rt.scenes.Register(name, [this, name](engine::Scene& s) {
        s.CreateRoot(name);
        arrived.push_back(name);
      });
    rt.scenes.LoadImmediately("Data");
    Frames(1);
  }

  /// Saved progress as a finished play or a completed quest would leave it.
  void SetPlays(int stageId, int count) { rt.Prefs().SetInt("PlayCount" + std::to_string(stageId), count); }
  void CompleteQuests(int throughId) {
    for (int id = 1; id <= throughId; ++id) rt.Prefs().SetInt("Quest" + std::to_string(id), 1);
  }
  static std::shared_ptr<QuestDataCell> Quest(int id) { return GlobalParam::questData()->Find(id); }
  void SetEnglish() { GlobalParam::debugData()->changeLang = engine::SystemLanguage::English; }

  /// The map as the single scene, after the frame in which everything on it has started.
  void LoadMap() {
    rt.scenes.LoadImmediately("Map");
    Frames(1);
    map = Find<MainMap>();
    ASSERT_TRUE(map);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Step(kFrame);
  }

  template <class T>
  T* Find() {
    for (int i = 0; i < rt.scenes.SceneCount(); ++i)
      for (engine::SceneObject* root : rt.scenes.GetSceneAt(i)->RootObjects())
        if (T* t = root->GetComponentInChildren<T>(true)) return t;
    return nullptr;
  }
  MapButton& Button(const std::string& stageName) {
    for (MapButton* b : map->canvas->Object().GetComponentsInChildren<MapButton>(true))
      if (b->stageName == stageName) return *b;
    ADD_FAILURE() << "no map button " << stageName;
    return *map->canvas->Object().GetComponentInChildren<MapButton>(true);
  }
  std::vector<QuestDialog*> Dialogs() {
    return map->canvas->Object().GetComponentsInChildren<QuestDialog>(true);
  }
  static engine::Button& Control(MapButton& button) { return *button.GetComponent<engine::Button>(); }
  static engine::StateMachine& Machine(engine::Component& c) {
    return *c.GetComponent<engine::StateMachine>();
  }

  static glm::vec2 CentreOf(engine::Component& c) {
    engine::Rect r = c.GetComponent<engine::RectTransform>()->ScreenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  /// A finger tap on the middle of the element, as the player would make it.
  void Tap(engine::Component& element) { input.Tap(CentreOf(element)); }
  void Tap(engine::SceneObject& element) { Tap(*element.GetComponent<engine::RectTransform>()); }
  void TapStage(const std::string& stageName) { Tap(Button(stageName)); }
  /// Taps a stage button and waits until its press has played (and any dialog has opened).
  void Choose(const std::string& stageName) {
    TapStage(stageName);
    Frames(40);
  }

  /// The music that is playing, or None.
  ControlSound::BGMType Music() {
    ControlSoundCell& cell = *GlobalParam::controlSound()->cellDic.at(ControlSound::CellType::BGM);
    for (int i = 0; i < cell.Object().ChildCount(); ++i)
      if (auto* source = cell.Object().GetChild(i)->GetComponent<engine::AudioSource>();
          source && source->IsPlaying())
        return static_cast<ControlSound::BGMType>(i);
    return ControlSound::BGMType::None;
  }
  bool LoadingShown() { return map && map->mapLoading && map->mapLoading->Object().ActiveSelf(); }
  std::vector<std::string> Pending() const { return rt.scenes.PendingNames(); }

  engine::Runtime rt;
  engine::InputDriver input{rt};
  engine::Ref<MainMap> map;
  std::vector<std::string> arrived;  // the play's scenes in the order they became active
};

}  // namespace map_test
