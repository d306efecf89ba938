#include "content/GameMainScene.h"

#include <memory>

#include "content/LaneTemplates.h"
#include "content/PlayFlow.h"
#include "content/SafeArea.h"
#include "content/UiKit.h"
#include "content/UnitTemplates.h"
#include "engine/Camera.h"
#include "engine/EnumReflect.h"
#include "engine/Log.h"
#include "engine/anim/StateGraphBuilder.h"
#include "engine/core/SceneObject.h"
#include "engine/render/PictureLoader.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/Material.h"
#include "game/core/FolderControl.h"
#include "game/core/GlobalParam.h"
#include "game/core/MultiSceneLoader.h"
#include "game/data/StageData.h"
#include "game/lanes/LaneFolder.h"
#include "game/play/ControlSequence.h"
#include "game/play/MyScore.h"
#include "game/play/TextBase.h"
#include "game/play/TextScore.h"
#include "game/presentation/AnimCamera.h"
#include "game/presentation/FeverLightStateRotate.h"
#include "game/units/MyInput.h"

namespace content {
namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kFeverLightOrder = -50;  // over the stage's background (-100), under the belts (0)
constexpr float kFeverLightAlpha = 0.6f;
constexpr float kFeverLightSize = 1700;

}  // namespace

void BuildGameMainScene(engine::Scene& scene) {
  engine::SceneObject& cameraObj = scene.CreateRoot("Main Camera");
  cameraObj.transform.SetPosition({0, 0, -10});
  auto& camera = cameraObj.AddComponent<engine::Camera>();
  camera.isMain = true;
  camera.orthographicSize = 9.6f;
  cameraObj.AddComponent<AnimCamera>();
  cameraObj.AddComponent<engine::StateMachine>(CameraShakeGraph());

  engine::SceneObject& sequenceObj = scene.CreateRoot("Sequence");
  auto& play = sequenceObj.AddComponent<ControlSequence>();
  play.input = &sequenceObj.AddChild("Input").AddComponent<MyInput>();
  auto& score = sequenceObj.AddChild("Score").AddComponent<MyScore>();
  play.score = &score;
  auto& lanes = sequenceObj.AddChild("LaneFolder").AddComponent<LaneFolder>();
  lanes.mainTemplate = MakeMainLaneTemplate();
  lanes.nextTemplate = MakeNextLaneTemplate();
  lanes.appendTemplate = MakeAppendLaneTemplate();
  lanes.touchErrorObj = MakeTouchErrorTemplate();
  play.laneFolder = &lanes;

  auto& remove = scene.CreateRoot("RemoveFolder").AddComponent<FolderControl>();
  remove.type = FolderControl::FolderType::RemoveTemporary;
  play.removeFolder = &remove;

  engine::SceneObject& canvasObj = scene.CreateRoot("Canvas");
  auto& canvasRect = engine::RectTransform::Of(canvasObj);
  canvasObj.AddComponent<engine::Canvas>();
  play.canvasFolder = &canvasRect;

  // The fever light shines behind the conveyors: a canvas of its own between the background and the belts.
  engine::SceneObject& backObj = scene.CreateRoot("BackCanvas");
  engine::RectTransform::Of(backObj);
  auto& back = backObj.AddComponent<engine::Canvas>();
  back.sortingLayerName = "Default";
  back.sortingOrder = kFeverLightOrder;
  engine::RectTransform& lightRect =
      AddRect(backObj, "FeverLight", {0, 150}, {kFeverLightSize, kFeverLightSize});
  engine::Image& light = AddImage(lightRect.Object(), "fever_light");
  light.material = std::make_shared<engine::Material>("UI/Additive");
  light.color = {1, 1, 1, kFeverLightAlpha};
  // Drawn turned every frame of a fever: its copy for that is made while the play loads, not at the fever,
  // at the size the screen shows it (the canvas is scaled to the screen's height).
  if (light.sprite && light.sprite->texture) {
    engine::Texture& picture = *light.sprite->texture;
    picture.soft = true;
    const float scale = kFeverLightSize * float(scene.Rt().screen.height) /
                        float(engine::Screen::kReferenceHeight) / float(picture.width);
    scene.Rt().Service<engine::PictureLoader>().PrepareTurned(
        light.sprite->texture, engine::TextureCache::TurnedHalvingsFor(picture, scale));
  }
  play.feverLightAnimator = &lightRect.Object().AddComponent<engine::StateMachine>(FeverLightGraph());
  lightRect.Object().SetActive(false);

  // Pop-ups and messages never take a touch away from the lanes.
  engine::RectTransform& misc = AddStretched(canvasObj, "Misc");
  LetTouchesThrough(misc.Object());
  play.canvasMiscFolder = &misc;
  engine::RectTransform& messages = AddStretched(canvasObj, "Message");
  LetTouchesThrough(messages.Object());
  play.canvasMessageFolder = &messages;

  // The labels' centres lie where their pop-ups fly to. The score keeps a tenth of the screen clear of
  // the time's digits: from the millions on it shrinks.
  const glm::vec2 topLeft{0, 1}, top{0.5f, 1};
  constexpr auto kLeft = engine::TextAlignment::Left;
  auto& scoreLabel = AddText<TextScore>(AddRect(canvasObj, "Score", {196, -165}, {312, 90}, topLeft).Object(),
                                        "0p", "", {.fontSize = 64, .alignment = kLeft, .wordWrap = false});
  scoreLabel.GetComponent<engine::RichTextLabel>()->autoSize = true;
  scoreLabel.score = &score;
  scoreLabel.animator = &scoreLabel.Object().AddComponent<engine::StateMachine>(ScoreLabelGraph());
  auto& timeLabel = AddText(AddRect(canvasObj, "Time", {0, -115}, {320, 150}, top).Object(), "", "",
                            {.fontSize = 110, .wordWrap = false});
  auto& questLabel = AddText(AddRect(canvasObj, "Quest", {0, 0}, {1000, 200}).Object(), "", "",
                             {.fontSize = 72, .wordWrap = false});
  auto& titleLabel = AddText(AddRect(canvasObj, "ScoreTitle", {240, -80}, {400, 70}, topLeft).Object(),
                             "SCORE", "スコア", {.fontSize = 44, .alignment = kLeft, .wordWrap = false});
  play.textArray = {static_cast<TextBase*>(&scoreLabel), &timeLabel, &questLabel, &titleLabel};

  engine::RectTransform& pauseRect = AddRect(canvasObj, "PauseButton", {-40, -40}, {150, 150}, {1, 1});
  pauseRect.SetPivot({1, 1});
  AddImage(pauseRect.Object(), "button_pause", true);
  play.pauseButton = &pauseRect.Object().AddComponent<engine::Button>();

  FitToSafeArea(canvasObj, {"Score", "Time", "ScoreTitle", "PauseButton"});

  // The play's flow: its state graph, the ad folders, the menus and panels around these labels.
  AddPlayFlow(play, canvasObj);
}

bool StartLanes(engine::Runtime& rt, const std::string& stageScene) {
  rt.scenes.LoadImmediately("Data", engine::LoadMode::Single);
  rt.Step(kFrame);  // the tables read themselves
  if (!MultiSceneLoader::IsStageScene(stageScene) || !rt.scenes.Has(stageScene)) {
    engine::Log::Error("No stage scene \"" + stageScene + "\"");
    return false;
  }
  // As the map starts a play: the stage scene's controller registers and waits for the play.
  rt.scenes.LoadImmediately(stageScene, engine::LoadMode::Additive);
  rt.scenes.LoadImmediately("GameMain", engine::LoadMode::Single);
  // The registry measured the screen before there was a camera.
  if (GlobalParam* registry = GlobalParam::instance(rt)) registry->CreateScreenLimit();

  engine::SceneObject* sequenceObj = rt.Find("Sequence");
  ControlSequence* play = sequenceObj ? sequenceObj->GetComponent<ControlSequence>() : nullptr;
  LaneFolder* lanes = play ? play->laneFolder.Get() : nullptr;
  if (!lanes) return false;
  // What the play controller's start-up does (again, to no effect): adopt the stage scene's root and its row.
  if (!play->AdoptStage()) {
    engine::Log::Error("No stage or no stage row for the scene \"" + stageScene + "\"");
    return false;
  }
  // Without the play states: their state machine stays off, and pausing, which the hand's touches wait
  // for, is allowed throughout.
  if (auto* states = sequenceObj->GetComponent<engine::StateMachine>()) states->SetEnabled(false);
  if (engine::Button* pause = play->pauseButton.Get()) pause->SetEnabled(true);
  if (TextBase* time = play->timeText()) time->text(std::to_string(play->stageCell->game_time));

  rt.Step(kFrame);  // the container builds the lanes
  lanes->StartPlayable();
  lanes->SetAnimStop(false);
  return true;
}

engine::StateGraphRef FeverLightGraph() {
  static const engine::StateGraphRef graph = [] {
    auto turn = std::make_shared<engine::AnimationClip>("FeverLightTurn", 12.0f, true);
    turn->AddCurve("", engine::AnimationCurve::Linear(0, 0, 12, 360),
                   [](engine::SceneObject& obj, float degrees) {
                     obj.transform.SetLocalEulerAngles({0, 0, degrees});
                   });
    auto fade = std::make_shared<engine::AnimationClip>("FeverLightFade", 0.6f);
    fade->AddCurve("", engine::AnimationCurve::Linear(0, kFeverLightAlpha, 0.6f, 0),
                   [](engine::SceneObject& obj, float alpha) {
                     if (auto* image = obj.GetComponent<engine::Image>()) image->color.w = alpha;
                   });
    engine::StateGraphBuilder b;
    b.Trigger(ControlSequence::kFeverLightDone);
    b.State("Light").Clip(turn).Behaviour<FeverLightStateRotate>();
    b.State("End").Clip(fade);
    b.AnyStateTransition("End").IfTrigger(ControlSequence::kFeverLightDone);
    return b.Build();
  }();
  return graph;
}

engine::StateGraphRef CameraShakeGraph() {
  static const engine::StateGraphRef graph = [] {
    auto swing = std::make_shared<engine::AnimationClip>("CameraShake", 0.35f);
    swing->AddCurve(
        "",
        engine::AnimationCurve{{0, 0}, {0.05f, 1}, {0.12f, -0.8f}, {0.2f, 0.5f}, {0.27f, -0.25f}, {0.35f, 0}},
        [](engine::SceneObject& obj, float value) {
          if (auto* shake = obj.GetComponent<AnimCamera>()) shake->shakeValue = value;
        });
    engine::StateGraphBuilder b;
    b.Trigger(AnimCamera::kShake);
    b.State("Still");
    b.State("Shake").Clip(swing);
    b.AnyStateTransition("Shake").IfTrigger(AnimCamera::kShake).CanTransitionToSelf();
    b.Transition("Shake", "Still").ExitTime(1);
    return b.Build();
  }();
  return graph;
}

}  // namespace content
