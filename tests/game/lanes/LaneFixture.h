#pragma once
// Lanes for tests: the shipped data scene (tables, sushi factory, layouts), a main camera that shows the
// 10.8 x 19.2 screen, and the play objects that lanes and units reach through the play controller.
// `Play` loads the real play scene for a stage instead.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/GameMainScene.h"
#include "content/LaneTemplates.h"
#include "engine/Camera.h"
#include "engine/Random.h"
#include "engine/anim/StateMachine.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "game/core/FolderControl.h"
#include "game/core/GlobalParam.h"
#include "game/core/MyDebug.h"
#include "game/data/StageData.h"
#include "game/data/SushiData.h"
#include "game/lanes/LaneAppend.h"
#include "game/lanes/LaneFolder.h"
#include "game/lanes/LaneMain.h"
#include "game/lanes/LaneNext.h"
#include "game/play/ControlSequence.h"
#include "game/play/MyScore.h"
#include "game/units/CreateSushi.h"
#include "game/units/MyInput.h"
#include "game/units/UnitSushi.h"

namespace lane_test {

inline constexpr float kFrame = 1.0f / 60;
using Kind = SushiData::SushiType;

class LaneFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    content::RegisterContent(rt);
    ASSERT_TRUE(rt.scenes.LoadImmediately("Data"));
    rt.Step(kFrame);  // the tables and the layouts read themselves
    ASSERT_TRUE(GlobalParam::createSushi());
    GlobalParam::debugData()->changeLang = engine::SystemLanguage::English;
  }

  /// The play objects of the play scene, built by hand: the lanes go under `container`.
  void MakePlay() {
    engine::SceneObject& cameraObj = rt.CreateObject("Main Camera");
    cameraObj.transform.SetPosition({0, 0, -10});
    auto& camera = cameraObj.AddComponent<engine::Camera>();
    camera.isMain = true;
    GlobalParam::instance()->CreateScreenLimit();

    engine::SceneObject& sequenceObj = rt.CreateObject("Sequence");
    play = &sequenceObj.AddComponent<ControlSequence>();
    score = &sequenceObj.AddChild("Score").AddComponent<MyScore>();
    play->score = score;
    input = &sequenceObj.AddChild("Input").AddComponent<MyInput>();
    play->input = input;
    removeFolder = &rt.CreateObject("RemoveFolder").AddComponent<FolderControl>();
    play->removeFolder = removeFolder;
    pause = &rt.CreateObject("Pause").AddComponent<engine::Button>();
    play->pauseButton = pause;
    engine::SceneObject& light = rt.CreateObject("FeverLight");
    play->feverLightAnimator = &light.AddComponent<engine::StateMachine>(content::FeverLightGraph());
    light.SetActive(false);
    container = &sequenceObj.AddChild("LaneFolder");
  }

  /// The play scene for a stage scene, with its lanes started.
  void Play(const std::string& stage = "Stage01") {
    ASSERT_TRUE(content::StartLanes(rt, stage));
    play = rt.Find("Sequence")->GetComponent<ControlSequence>();
    score = play->score.Get();
    input = play->input.Get();
    removeFolder = play->removeFolder.Get();
    pause = play->pauseButton.Get();
    folder = play->laneFolder.Get();
    container = &folder->Object();
    next = folder->laneNext.Get();
    for (engine::SceneObject* child : container->Children()) {
      if (auto* lane = child->GetComponent<LaneMain>()) mains.push_back(lane);
      if (auto* lane = child->GetComponent<LaneAppend>()) append = lane;
    }
  }

  /// A copy of a shipped stage row, to change at will.
  std::shared_ptr<StageDataCell> Row(StageData::StageType type = StageData::StageType::Tsukiji) {
    return std::make_shared<StageDataCell>(GlobalParam::stageData()->GetData(type));
  }
  std::shared_ptr<StageDataCell> Row(Kind normal1, Kind normal2, Kind rare1, Kind superrare1) {
    auto row = Row();
    row->normal1 = normal1;
    row->normal2 = normal2;
    row->rare1 = rare1;
    row->superrare1 = superrare1;
    return row;
  }
  static std::shared_ptr<SushiDataCell> Cell(Kind kind) { return GlobalParam::sushiData()->Find(kind); }

  /// A conveyor from the shipped template under `container`, moved only by direct calls unless `running`.
  LaneMain& AddConveyor(std::shared_ptr<StageDataCell> row, float degrees = 0, bool running = false) {
    engine::SceneObject& obj = rt.Instantiate(*content::MakeMainLaneTemplate(), {0, 0, 0},
                                              engine::EulerDegrees({0, 0, degrees}), container);
    obj.GetComponent<engine::StateMachine>()->SetEnabled(running);
    auto& lane = *obj.GetComponent<LaneMain>();
    lane.stageCell = std::move(row);
    return lane;
  }
  /// A hand from the shipped template under `container`, its state machine off.
  LaneNext& AddHand(std::shared_ptr<StageDataCell> row) {
    engine::SceneObject& obj = rt.Instantiate(*content::MakeNextLaneTemplate(), container);
    obj.GetComponent<engine::StateMachine>()->SetEnabled(false);
    auto& lane = *obj.GetComponent<LaneNext>();
    lane.stageCell = std::move(row);
    lane.input(input);
    return lane;
  }

  /// A unit put on a conveyor `x` along it, as the lane puts its own.
  UnitSushi& PutOn(LaneMain& lane, Kind kind, float x) {
    glm::vec3 point = lane.GetTransform().Rotation() * glm::vec3(x, 0, 0);
    engine::SceneObject* obj = GlobalParam::createSushi()->GetRandomSushiObject(kind, glm::vec2(point));
    auto& unit = *obj->GetComponent<UnitSushi>();
    unit.controlSequence = play;
    lane.SetDirection(unit);
    return unit;
  }
  /// A unit appended to the hand's queue, as the hand deals.
  UnitSushi& Queue(LaneNext& hand, Kind kind) {
    engine::SceneObject* obj =
        GlobalParam::createSushi()->GetRandomSushiObject(kind, glm::vec2(hand.basePos));
    obj->SetParent(&hand.Object(), true);
    auto& unit = *obj->GetComponent<UnitSushi>();
    unit.controlSequence = play;
    return unit;
  }

  static std::vector<Kind> KindsOn(const engine::SceneObject& lane) {
    std::vector<Kind> out;
    for (engine::SceneObject* child : lane.Children())
      if (auto* unit = child->GetComponent<UnitSushi>()) out.push_back(unit->sushiCell->type);
    return out;
  }

  void Step(int frames = 1, float dt = kFrame) {
    for (int i = 0; i < frames; ++i) rt.Step(dt);
  }

  engine::Runtime rt;
  ControlSequence* play = nullptr;
  MyScore* score = nullptr;
  MyInput* input = nullptr;
  FolderControl* removeFolder = nullptr;
  engine::Button* pause = nullptr;
  engine::SceneObject* container = nullptr;
  LaneFolder* folder = nullptr;
  LaneNext* next = nullptr;
  LaneAppend* append = nullptr;
  std::vector<LaneMain*> mains;
};

}  // namespace lane_test
