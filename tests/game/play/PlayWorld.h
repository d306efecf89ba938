#pragma once
// The shipped play for the tests of its flow: the data scene with ads answering quickly, then the stage
// scene "Stage01" and the play's main scene "GameMain" as the map's loader brings them in. "Map" is an empty
// stand-in that notes its arrivals.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "content/Content.h"
#include "engine/Camera.h"
#include "engine/ads/AdService.h"
#include "engine/anim/StateMachine.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextLabel.h"
#include "game/core/GlobalParam.h"
#include "game/core/MyDebug.h"
#include "game/data/QuestData.h"
#include "game/data/StageData.h"
#include "game/play/ControlSequence.h"
#include "game/play/MenuManager.h"
#include "game/play/MyScore.h"
#include "game/play/TextBase.h"

namespace play_flow_test {

inline constexpr float kFrame = 1.0f / 60;

class PlayWorld {
 public:
  /// `adFlag` as for --ads, after "latency=0.05".
  explicit PlayWorld(const std::string& adFlag = "") {
    engine::AdSettings settings;
    EXPECT_EQ(settings.ApplyFlag(adFlag.empty() ? "latency=0.05" : "latency=0.05," + adFlag), std::nullopt);
    rt.Service<engine::AdService>().Configure(settings);
    content::RegisterContent(rt);
    rt.scenes.Register("Map", [this](engine::Scene& s) {
      ++mapLoads;
      s.CreateRoot("MapStandIn");
    });
    // The registry measures the screen through a camera when it starts, as it does under the boot's.
    engine::SceneObject& camera = rt.CreateObject("Boot Camera");
    camera.transform.SetPosition({0, 0, -10});
    camera.AddComponent<engine::Camera>().isMain = true;
    rt.scenes.LoadImmediately("Data", engine::LoadMode::Additive);
    Frames(1);  // the tables read themselves
  }

  MyDebug& Debug() { return *GlobalParam::debugData(rt); }
  void SetEnglish(bool english) {
    Debug().changeLang = english ? engine::SystemLanguage::English : engine::SystemLanguage::Japanese;
  }

  /// The stage scene, then the play as the single scene, as the map's loader brings them in; the play's
  /// controller starts up in the frame after.
  void StartPlay(std::shared_ptr<QuestDataCell> quest = nullptr) {
    GlobalParam::questData(rt)->currentQuest = std::move(quest);
    rt.scenes.LoadImmediately("Stage01", engine::LoadMode::Additive);
    rt.scenes.LoadImmediately("GameMain");
    engine::SceneObject* object = rt.Find("Sequence");
    ASSERT_TRUE(object);
    sequence = object->GetComponent<ControlSequence>();
    machine = object->GetComponent<engine::StateMachine>();
    Frames(1);
  }

  /// Jumps to a state of the play's graph (leaving the current one through its exit hooks).
  void Enter(const char* state) {
    machine->Play(state);
    Frames(1);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Step(kFrame);
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
  /// Steps until the state machine is in `state`, at most `limit` seconds; false if it never got there.
  bool RunUntil(const char* state, float limit = 120) {
    for (int i = 0; i < static_cast<int>(limit * 60) && State() != state; ++i) rt.Step(kFrame);
    return State() == state;
  }
  /// The play's state; empty once the play has gone.
  std::string State() const {
    return machine ? std::string(machine->CurrentStateInfo().name) : std::string();
  }

  MenuManager& Menu(ControlSequence::MenuType type) const {
    return *sequence->menuArray[static_cast<std::size_t>(type)];
  }
  bool MenuOpen(ControlSequence::MenuType type) const { return Menu(type).Object().ActiveSelf(); }
  std::string Text(ControlSequence::TextType type) const {
    return sequence->textArray[static_cast<std::size_t>(type)]->text();
  }
  /// The first button below a menu whose object has this name.
  engine::Button& MenuButton(ControlSequence::MenuType type, const char* name) const {
    return *Menu(type).Object().FindChild(name)->GetComponent<engine::Button>();
  }
  /// A screen point clear of every control, below the lanes.
  glm::vec2 OpenPoint() const { return {540, 300}; }

  engine::Runtime rt;
  engine::InputDriver input{rt};
  engine::Ref<ControlSequence> sequence;
  engine::Ref<engine::StateMachine> machine;
  int mapLoads = 0;
};

}  // namespace play_flow_test
