#pragma once
// A small play for tests: the shipped data scene (tables, factory, layouts, sound) and the play objects a
// sushi unit reaches through its controller: score counter, score label, pop-up folder, remove folder and
// touch tracker, under a main camera that shows the 10.8 x 19.2 screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Content.h"
#include "content/UnitTemplates.h"
#include "engine/Camera.h"
#include "engine/anim/StateMachine.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/world/BoxCollider2D.h"
#include "game/core/FolderControl.h"
#include "game/core/GlobalParam.h"
#include "game/core/MyDebug.h"
#include "game/play/ControlSequence.h"
#include "game/play/MyScore.h"
#include "game/play/TextScore.h"
#include "game/units/CreateSushi.h"
#include "game/units/MyInput.h"
#include "game/units/UnitSushi.h"

namespace play_test {

inline constexpr float kFrame = 1.0f / 60;

class PlayFixture : public ::testing::Test {
 public:
  using Kind = SushiDataTypes::SushiType;

  void SetUp() override {
    content::RegisterContent(rt);
    rt.scenes.Register("Map", [](engine::Scene&) {});
    ASSERT_TRUE(rt.scenes.LoadImmediately("Data"));
    rt.Step(kFrame);  // the tables and the layouts read themselves
    ASSERT_TRUE(GlobalParam::createSushi(rt));
    GlobalParam::debugData(rt)->changeLang = engine::SystemLanguage::English;

    engine::SceneObject& cameraObj = rt.CreateObject("Main Camera");
    cameraObj.transform.SetPosition({0, 0, -10});
    camera = &cameraObj.AddComponent<engine::Camera>();
    camera->isMain = true;

    engine::SceneObject& canvasObj = rt.CreateObject("Canvas");
    canvasObj.AddComponent<engine::Canvas>();
    scoreLabel = &AddScoreLabel(canvasObj);
    misc = &engine::RectTransform::CreateChild(canvasObj, "Misc");
    misc->SetAnchors({0, 0}, {1, 1});
    misc->SetSizeDelta({0, 0});

    engine::SceneObject& sequenceObj = rt.CreateObject("Sequence");
    score = &sequenceObj.AddComponent<MyScore>();
    sequence = &sequenceObj.AddComponent<ControlSequence>();
    sequence->score = score;
    sequence->canvasMiscFolder = misc;
    sequence->textArray = {scoreLabel, nullptr, nullptr, nullptr};
    removeFolder = &rt.CreateObject("Remove").AddComponent<FolderControl>();
    sequence->removeFolder = removeFolder;
    input = &rt.CreateObject("Input").AddComponent<MyInput>();
    sequence->input = input;
    lane = &rt.CreateObject("Lane");
    scoreLabel->score = score;
  }

  /// A label at the top left of the screen that counts up through the shipped score-label graph.
  TextScore& AddScoreLabel(engine::SceneObject& canvas) {
    engine::RectTransform& rect = engine::RectTransform::CreateChild(canvas, "Score");
    rect.SetAnchors({0, 1}, {0, 1});
    rect.SetSizeDelta({400, 100});
    rect.SetAnchoredPosition({250, -100});
    rect.Object().AddComponent<engine::RichTextLabel>();
    auto& label = rect.Object().AddComponent<TextScore>();
    label.animator = &rect.Object().AddComponent<engine::StateMachine>(content::ScoreLabelGraph());
    return label;
  }

  /// A unit of the play (not yet on a lane) at a world point.
  UnitSushi& MakeUnit(Kind kind, glm::vec2 at = {0, 0}) {
    engine::SceneObject* obj = GlobalParam::createSushi(rt)->GetRandomSushiObject(kind, {0, 0});
    UnitSushi& unit = *obj->GetComponent<UnitSushi>();
    unit.controlSequence = sequence;
    unit.TapAction({0, 0});
    unit.TapEndAction(at);
    return unit;
  }
  /// A conveyor unit: on the stand-in lane, with its collider on, as the conveyor lane puts it.
  UnitSushi& MakeLaneUnit(Kind kind, glm::vec2 at) {
    UnitSushi& unit = MakeUnit(kind, {0, 0});
    unit.Object().SetParent(lane, true);
    unit.TapEndAction(at);
    unit.GetComponent<engine::BoxCollider2D>()->SetEnabled(true);
    return unit;
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) rt.Step(kFrame);
  }
  void RunSeconds(float seconds) { Step(static_cast<int>(seconds * 60 + 0.5f)); }

  template <class T>
  static std::vector<T*> ChildrenWith(const engine::SceneObject& obj) {
    std::vector<T*> out;
    for (engine::SceneObject* child : obj.Children())
      if (T* t = child->GetComponent<T>()) out.push_back(t);
    return out;
  }

  engine::Runtime rt;
  engine::Camera* camera = nullptr;
  TextScore* scoreLabel = nullptr;
  engine::RectTransform* misc = nullptr;
  MyScore* score = nullptr;
  ControlSequence* sequence = nullptr;
  FolderControl* removeFolder = nullptr;
  MyInput* input = nullptr;
  engine::SceneObject* lane = nullptr;
};

}  // namespace play_test
