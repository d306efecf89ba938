#pragma once
// A play without lanes for the tests of the play's flow: the shipped data scene with ads answering at once,
// the shipped stage scene "Stage01" adopted by a play scene whose "Sequence" carries the shipped flow
// (state graph, menus, panels, messages), a score label, a touch tracker and a main camera. "Map" is an
// empty stand-in that notes its arrivals.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "content/Content.h"
#include "content/PlayFlow.h"
#include "content/UnitTemplates.h"
#include "engine/Camera.h"
#include "engine/Runtime.h"
#include "engine/StateMachine.h"
#include "engine/ads/AdService.h"
#include "engine/input/InputDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextLabel.h"
#include "game/core/GlobalParam.h"
#include "game/core/MyDebug.h"
#include "game/data/QuestData.h"
#include "game/data/StageData.h"
#include "game/play/ControlSequence.h"
#include "game/play/MenuManager.h"
#include "game/play/MyScore.h"
#include "game/play/TextScore.h"
#include "game/units/MyInput.h"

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
    rt.scenes.Register("TestPlay", [this](engine::Scene& s) { BuildPlay(s); });
    rt.scenes.LoadImmediately("Data");
    Frames(1);  // the tables read themselves
  }

  MyDebug& Debug() const { return *GlobalParam::debugData(); }
  void SetEnglish(bool english) {
    Debug().changeLang = english ? engine::SystemLanguage::English : engine::SystemLanguage::Japanese;
  }

  /// The stage scene, then the play as the single scene, as the map's loader brings them in; the play's
  /// controller starts up in the frame after.
  void StartPlay(std::shared_ptr<QuestDataCell> quest = nullptr) {
    GlobalParam::questData()->currentQuest = std::move(quest);
    rt.scenes.LoadImmediately("Stage01", engine::LoadMode::Additive);
    rt.scenes.LoadImmediately("TestPlay");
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
    for (int i = 0; i < static_cast<int>(limit * 60) && !machine->IsInState(state); ++i) rt.Step(kFrame);
    return machine->IsInState(state);
  }
  std::string State() const { return std::string(machine->CurrentStateInfo().name); }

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
  /// A screen point in the middle of the lanes' area, clear of every control.
  glm::vec2 OpenPoint() const { return {540, 700}; }

  engine::Runtime rt;
  engine::InputDriver input{rt};
  engine::Ref<ControlSequence> sequence;
  engine::Ref<engine::StateMachine> machine;
  int mapLoads = 0;

 private:
  void BuildPlay(engine::Scene& s) {
    engine::SceneObject& cameraObject = s.CreateRoot("Main Camera");
    cameraObject.transform.SetPosition({0, 0, -10});
    cameraObject.AddComponent<engine::Camera>().isMain = true;

    engine::SceneObject& root = s.CreateRoot("Sequence");
    auto& score = root.AddComponent<MyScore>();
    auto& controller = root.AddComponent<ControlSequence>();
    controller.score = &score;
    controller.input = &root.AddChild("Input").AddComponent<MyInput>();

    engine::SceneObject& canvas = s.CreateRoot("Canvas");
    engine::RectTransform::Of(canvas);
    canvas.AddComponent<engine::Canvas>();
    engine::RectTransform& scoreRect = engine::RectTransform::CreateChild(canvas, "Score");
    scoreRect.SetAnchors({0.5f, 1}, {0.5f, 1});
    scoreRect.SetSizeDelta({600, 140});
    scoreRect.SetAnchoredPosition({0, -120});
    scoreRect.Object().AddComponent<engine::RichTextLabel>().raycastTarget = false;
    auto& label = scoreRect.Object().AddComponent<TextScore>();
    label.score = &score;
    label.animator = &scoreRect.Object().AddComponent<engine::StateMachine>(content::ScoreLabelGraph());
    controller.textArray = {&label};
    content::AddPlayFlow(controller, canvas);
  }
};

}  // namespace play_flow_test
