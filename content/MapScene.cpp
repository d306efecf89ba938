#include "content/MapScene.h"

#include <glm/glm.hpp>
#include <iterator>
#include <string>
#include <vector>

#include "content/ResumePanel.h"
#include "content/SafeArea.h"
#include "content/SettingsPanel.h"
#include "content/UiKit.h"
#include "engine/Camera.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/StateGraphBuilder.h"
#include "engine/anim/StateMachine.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextLabel.h"
#include "game/ads/AdsResume.h"
#include "game/data/StageData.h"
#include "game/map/MainMap.h"
#include "game/map/MapButton.h"
#include "game/map/MapButtonDecide.h"
#include "game/map/MapButtonDetail.h"
#include "game/map/MapButtonIdle.h"
#include "game/map/MapLoading.h"
#include "game/map/QuestDialog.h"
#include "game/play/TextBase.h"
#include "game/sound/AttachSound.h"
#include "game/sound/ControlSound.h"

namespace content {
namespace {

using engine::AnimationClip;
using engine::AnimationCurve;
using engine::RectTransform;
using engine::SceneObject;

constexpr glm::vec4 kInk{0.24f, 0.14f, 0.08f, 1};  // the art's dark brown outline
constexpr glm::vec4 kWhite{1, 1, 1, 1};
constexpr glm::vec4 kShade{0.05f, 0.08f, 0.16f, 0.6f};

// The stage buttons float a little above their spots on the map picture, so the bottom banner never
// covers the southernmost one; the dialog bubble sits beside each, towards the middle of the screen.
constexpr float kBadgeSize = 220;
constexpr float kBadgeLift = 150;
constexpr float kLabelDrop = -150;
struct StageButtonLayout {
  StageDataTypes::StageType stage;
  const char* stageName;
  const char* picture;
  const char* englishName;
  glm::vec2 spot;  // on map.png, UI units from the centre
  glm::vec2 dialogOffset;
};
constexpr StageButtonLayout kStageButtons[] = {
    {StageDataTypes::StageType::Tsukiji, "Stage01", "button_Stage01", "TSUKIJI", {200, -30}, {-330, 0}},
    {StageDataTypes::StageType::Hokkaido, "Stage02", "button_Stage02", "HOKKAIDO", {270, 580}, {-330, 0}},
    {StageDataTypes::StageType::Okinawa, "Stage03", "button_Stage03", "OKINAWA", {-354, -726}, {330, 0}},
};
constexpr glm::vec2 kCollectionAt{-350, 780};
// A stage button is its pin (the lock, which an open stage's picture covers) with the picture centred on it.
constexpr const char* kPinPicture = "lock";

// The quest dialog: a bubble at this scale while closed, the full picture when open.
constexpr float kBubbleScale = 0.36f;
constexpr float kArrowReach = 205;  // from the bubble's centre to the arrow's tip
constexpr float kOpenSeconds = 0.3f;
constexpr float kCloseSeconds = 0.2f;
constexpr float kPressSeconds = 0.25f;
constexpr float kLoadingSeconds = 1.5f;

/// A single line of text: the map's labels never wrap.
TextStyle Line(float fontSize, glm::vec4 color) {
  return {.fontSize = fontSize, .color = color, .wordWrap = false};
}

engine::Image& AddShade(SceneObject& parent, const std::string& name, glm::vec4 color) {
  engine::Image& image = AddImage(AddStretched(parent, name).Object(), "", true);
  image.color = color;
  return image;
}

/// The effect its button plays on every click.
void AddClickSound(engine::Button& button, ControlSound::SEType effect) {
  auto& sound = button.Object().AddComponent<AttachSound>();
  sound.playOnAwake = false;
  sound.seArray = {effect};
}

template <class T>
void OnClick(engine::Button& button, T& target, void (T::*method)()) {
  button.onClick.AddListener([ref = engine::Ref<T>(&target), method] {
    if (T* t = ref.Get()) (t->*method)();
  });
}

// Clip setters.
void SetUniformScale(SceneObject& o, float v) { o.transform.SetLocalScale({v, v, 1}); }
void SetScaleX(SceneObject& o, float v) {
  glm::vec3 s = o.transform.LocalScale();
  o.transform.SetLocalScale({v, s.y, s.z});
}
void SetAlpha(SceneObject& o, float v) {
  if (auto* graphic = o.GetComponent<engine::Graphic>()) graphic->color.w = v;
}
void SetShown(SceneObject& o, float v) { o.SetActive(v > 0); }
// Controls fade in with the open dialog and can be used only once it is fully open.
void SetControls(SceneObject& o, float v) {
  if (auto* group = o.GetComponent<engine::CanvasGroup>()) {
    group->alpha = v;
    group->interactable = group->blocksRaycasts = v >= 1;
  }
}
// 0 leaves the body where the bubble is, 1 brings it to the middle of the screen.
void SetBodyTowardsCentre(SceneObject& body, float t) {
  auto* rect = body.GetComponent<RectTransform>();
  auto* dialog = body.Parent() ? body.Parent()->GetComponent<RectTransform>() : nullptr;
  if (rect && dialog) rect->SetAnchoredPosition(-dialog->AnchoredPosition() * t);
}
void SetLoadingEnd(SceneObject& o, float v) {
  if (auto* loading = o.GetComponent<MapLoading>()) loading->isEnd = v >= 1;
}

AnimationCurve Constant(float value) { return AnimationCurve::Linear(0, value, 0, value); }
/// `from` until `at`, then `to`.
AnimationCurve SwitchAt(float at, float from, float to) {
  return AnimationCurve{{0, from, AnimationCurve::Interpolation::Constant}, {at, to}};
}

engine::AnimationClipRef PressClip() {
  auto clip = std::make_shared<AnimationClip>("Press", kPressSeconds);
  AnimationCurve bounce{{0, 1, AnimationCurve::Interpolation::Smooth},
                        {0.08f, 0.88f, AnimationCurve::Interpolation::Smooth},
                        {0.18f, 1.06f, AnimationCurve::Interpolation::Smooth},
                        {kPressSeconds, 1}};
  clip->AddCurve("", bounce, SetUniformScale);
  return clip;
}

engine::AnimationClipRef DialogClip(bool open) {
  float length = open ? kOpenSeconds : kCloseSeconds;
  auto ramp = [&](float from, float to) { return AnimationCurve::EaseInOut(0, from, length, to); };
  auto clip = std::make_shared<AnimationClip>(open ? "DialogOpen" : "DialogClose", length);
  clip->AddCurve("Body", open ? ramp(kBubbleScale, 1) : ramp(1, kBubbleScale), SetUniformScale);
  clip->AddCurve("Body", open ? ramp(0, 1) : ramp(1, 0), SetBodyTowardsCentre);
  clip->AddCurve("Body/Controls", open ? ramp(0, 1) : Constant(0), SetControls);
  clip->AddCurve("Arrow", open ? Constant(0) : ramp(0, 1), SetUniformScale);
  clip->AddCurve("Background", open ? Constant(1) : SwitchAt(length, 1, 0), SetShown);
  clip->AddCurve("Background", open ? ramp(0, kShade.w) : ramp(kShade.w, 0), SetAlpha);
  return clip;
}

engine::AnimationClipRef LoadingClip() {
  auto clip = std::make_shared<AnimationClip>("Loading", kLoadingSeconds);
  clip->AddCurve("Shade", AnimationCurve::Linear(0, 0, 0.2f, 0.92f), SetAlpha);
  clip->AddCurve("SafeArea/ProgressBar", AnimationCurve::EaseInOut(0.1f, 0, kLoadingSeconds - 0.1f, 1),
                 SetScaleX);
  clip->AddCurve("", SwitchAt(kLoadingSeconds, 0, 1), SetLoadingEnd);
  return clip;
}

void AddMachine(SceneObject& object, engine::StateGraphRef graph) {
  auto& machine = object.AddComponent<engine::StateMachine>(std::move(graph));
  // The map has no pause; its animations keep going whatever the time scale was left at.
  machine.updateMode = engine::StateMachine::UpdateMode::Unscaled;
}

MapButton& AddMapButton(SceneObject& canvas, const std::string& stageName, glm::vec2 at,
                        const std::string& frame) {
  RectTransform& rect = AddRect(canvas, stageName, at, {kBadgeSize, kBadgeSize});
  AddImage(rect.Object(), frame, true);
  auto& control = rect.Object().AddComponent<engine::Button>();
  auto& button = rect.Object().AddComponent<MapButton>();
  button.stageName = stageName;
  OnClick(control, button, &MapButton::MoveScene);
  AddClickSound(control, ControlSound::SEType::Click);
  AddMachine(rect.Object(), MapButtonGraph());
  return button;
}

MapButton& AddStageButton(SceneObject& canvas, const StageButtonLayout& layout) {
  glm::vec2 at = layout.spot + glm::vec2(0, kBadgeLift);
  // The lock is the button's own picture; the stage's badge covers it while the stage is open.
  MapButton& button = AddMapButton(canvas, layout.stageName, at, kPinPicture);
  button.questDialogOffset = layout.dialogOffset;
  SceneObject& object = button.Object();
  button.sushiImage =
      &AddImage(AddRect(object, "Picture", {0, 0}, {kBadgeSize, kBadgeSize}).Object(), layout.picture);
  AddImage(AddRect(object, "Plate", {0, kLabelDrop}, {250, 84}).Object(), "panel");
  TextBase& locked = AddText(AddRect(object, "Locked", {0, kLabelDrop}, {240, 70}).Object(), "LOCKED",
                             "ロック中", Line(40, kInk));
  button.hiddenText = locked.GetComponent<engine::RichTextLabel>();
  return button;
}

// Stage names are labels of the canvas over the buttons' plates, so that a hidden button can leave its
// label behind; the button writes the Japanese name and shows the label once it knows its stage.
void AddStageLabel(SceneObject& canvas, const StageButtonLayout& layout, MapButton& button) {
  glm::vec2 at = layout.spot + glm::vec2(0, kBadgeLift + kLabelDrop);
  RectTransform& rect = AddRect(canvas, std::string(layout.stageName) + "Label", at, {240, 70});
  engine::RichTextLabel& label = AddLabel(rect.Object(), layout.englishName, Line(44, kInk));
  label.lineSpacing = -20;
  rect.GetTransform().SetLocalScale({0.8f, 0.8f, 1});
  button.textImage = &label;
}

// Kept to the top of the safe area, under a notch as well.
void AddCollectionButton(SceneObject& canvas) {
  MapButton& button = AddMapButton(canvas, "Collection", kCollectionAt, "panel");
  AddImage(AddRect(button.Object(), "Picture", {0, 22}, {168, 132}).Object(), "sushi_Maguro");
  RectTransform& rect = AddRect(canvas, "CollectionLabel", kCollectionAt + glm::vec2(0, -70), {200, 60});
  AddText(rect.Object(), "COLLECTION", "ずかん", Line(30, kInk));
  button.textImage = rect.Object().GetComponent<engine::RichTextLabel>();
  const glm::vec2 top(0, 0.5f * engine::Screen::kReferenceHeight);
  for (RectTransform* r : {&RectTransform::Of(button.Object()), &rect}) {
    const glm::vec2 at = r->AnchoredPosition();
    r->SetAnchors({0.5f, 1}, {0.5f, 1});
    r->SetAnchoredPosition(at - top);
  }
  FitToSafeArea(canvas, {"Collection", "CollectionLabel"});
}

// On a canvas of its own over the map's, so that it covers the quest dialog from its first frame.
MapLoading& AddLoadingScreen(engine::Scene& scene) {
  SceneObject& canvas = scene.CreateRoot("LoadingCanvas");
  canvas.AddComponent<engine::Canvas>().sortingOrder = 5;
  RectTransform& screen = AddStretched(canvas, "Loading");
  SceneObject& object = screen.Object();
  auto& loading = object.AddComponent<MapLoading>();
  AddShade(object, "Shade", glm::vec4(glm::vec3(kShade), 0));
  // The rectangle banner takes the middle of the screen meanwhile; the loading screen keeps around it.
  AddImage(AddRect(object, "Sushi", {0, 560}, {280, 220}).Object(), "sushi_Maguro");
  AddText(AddRect(object, "Title", {0, -470}, {900, 90}).Object(), "LOADING...", "よみこみ中…",
          Line(56, kWhite));
  RectTransform& back = AddRect(object, "ProgressBack", {-320, -560}, {640, 56});
  back.SetPivot({0, 0.5f});
  back.SetAnchoredPosition({-320, -560});
  loading.progressImageBack = &AddImage(back.Object(), "progress_back");
  RectTransform& bar = AddRect(object, "ProgressBar", {-320, -560}, {640, 56});
  bar.SetPivot({0, 0.5f});
  bar.SetAnchoredPosition({-320, -560});
  bar.GetTransform().SetLocalScale({0, 1, 1});
  loading.progressImage = &AddImage(bar.Object(), "progress_bar");
  FitToSafeArea(object, {"Sushi", "Title", "ProgressBack", "ProgressBar"});
  AddMachine(object, MapLoadingGraph());
  object.SetActive(false);
  return loading;
}

void BuildQuestDialog(SceneObject& root) {
  RectTransform& rootRect = RectTransform::Of(root);
  rootRect.SetSize({0, 0});
  auto& dialog = root.AddComponent<QuestDialog>();

  // Behind the open dialog: tapping anywhere else closes it.
  RectTransform& background = AddRect(root, "Background", {0, 0}, {6000, 6000});
  AddImage(background.Object(), "", true).color = glm::vec4(glm::vec3(kShade), 0);
  OnClick(background.Object().AddComponent<engine::Button>(), dialog, &QuestDialog::TapStateBackground);
  background.Object().SetActive(false);

  // The arrow art points down with its pivot at the tip; turned over, it points up from the bubble.
  RectTransform& arrow = AddRect(root, "Arrow", {0, 0}, {0, 0});
  RectTransform& arrowImage = AddRect(arrow.Object(), "Image", {0, kArrowReach}, {96, 120});
  arrowImage.SetPivot({0.5f, 0});
  arrowImage.SetAnchoredPosition({0, kArrowReach});
  arrowImage.GetTransform().SetLocalEulerAngles({0, 0, 180});
  AddImage(arrowImage.Object(), "arrow");
  dialog.arrowTransform = &arrow;

  RectTransform& body = AddRect(root, "Body", {0, 0}, {900, 760});
  body.GetTransform().SetLocalScale({kBubbleScale, kBubbleScale, 1});
  AddImage(body.Object(), "quest_dialog", true);
  auto& bodyButton = body.Object().AddComponent<engine::Button>();
  OnClick(bodyButton, dialog, &QuestDialog::TapStateBase);
  AddClickSound(bodyButton, ControlSound::SEType::Dialog);
  dialog.baseTransform = &body;
  dialog.textTitle =
      &AddText(AddRect(body.Object(), "Title", {0, 320}, {440, 80}).Object(), "", "", Line(52, kWhite));
  dialog.textScore =
      &AddText(AddRect(body.Object(), "Score", {0, 130}, {800, 130}).Object(), "", "", Line(68, kInk));
  dialog.textDescription = &AddText(AddRect(body.Object(), "Description", {0, -40}, {800, 110}).Object(), "",
                                    "", Line(64, {0.75f, 0.2f, 0.12f, 1}));

  RectTransform& controls = AddStretched(body.Object(), "Controls");
  auto& group = controls.Object().AddComponent<engine::CanvasGroup>();
  group.alpha = 0;
  group.interactable = group.blocksRaycasts = false;
  RectTransform& start = AddRect(controls.Object(), "Start", {190, -240}, {360, 150});
  AddImage(start.Object(), "button_green", true);
  auto& startButton = start.Object().AddComponent<engine::Button>();
  OnClick(startButton, dialog, &QuestDialog::TapStateBase);
  AddClickSound(startButton, ControlSound::SEType::OK);
  AddText(AddRect(start.Object(), "Label", {0, 6}, {320, 90}).Object(), "START", "スタート",
          Line(52, kWhite));
  RectTransform& cancel = AddRect(controls.Object(), "Cancel", {-190, -240}, {360, 150});
  AddImage(cancel.Object(), "button_red", true);
  auto& cancelButton = cancel.Object().AddComponent<engine::Button>();
  OnClick(cancelButton, dialog, &QuestDialog::TapStateBackground);
  AddClickSound(cancelButton, ControlSound::SEType::Click);
  AddText(AddRect(cancel.Object(), "Label", {0, 6}, {320, 90}).Object(), "CLOSE", "やめる", Line(52, kWhite));
  dialog.cancelButton = &cancelButton;

  AddMachine(root, QuestDialogGraph());
}

}  // namespace

void AddMapPictures(StageData& stages) {
  engine::Runtime& rt = stages.Rt();
  stages.mapPin = SpriteOf(rt, kPinPicture);
  stages.mapButtonArray.assign(std::size(kStageButtons), nullptr);
  // On this map every picture lies in the middle of its pin.
  stages.mapPosArray.assign(std::size(kStageButtons), glm::vec3(0));
  for (const StageButtonLayout& layout : kStageButtons) {
    const auto index = static_cast<std::size_t>(layout.stage);
    if (index < stages.mapButtonArray.size()) stages.mapButtonArray[index] = SpriteOf(rt, layout.picture);
  }
}

engine::StateGraphRef MapButtonGraph() {
  static const engine::StateGraphRef graph = [] {
    engine::StateGraphBuilder b;
    b.Trigger(MapButton::kTap).Bool(MapButton::kExistDialog);
    b.State("Idle").Behaviour<MapButtonIdle>();
    b.State("Detail").Clip(PressClip()).Behaviour<MapButtonDetail>();
    b.State("Decide").Clip(PressClip()).Behaviour<MapButtonDecide>();
    b.State("Chosen");
    b.Transition("Idle", "Detail").IfTrigger(MapButton::kTap).IfTrue(MapButton::kExistDialog);
    b.Transition("Idle", "Decide").IfTrigger(MapButton::kTap).IfFalse(MapButton::kExistDialog);
    b.Transition("Detail", "Chosen").ExitTime(1);
    b.Transition("Decide", "Chosen").ExitTime(1);
    // Taps that reach a chosen button (its dialog's bubble taps it too) are used up here, so that none is
    // left to choose it again when the buttons restart at idle.
    b.Transition("Chosen", "Chosen").IfTrigger(MapButton::kTap);
    return b.Build();
  }();
  return graph;
}

engine::StateGraphRef QuestDialogGraph() {
  static const engine::StateGraphRef graph = [] {
    engine::StateGraphBuilder b;
    b.Bool(QuestDialog::kDialog).Trigger(QuestDialog::kDecide);
    b.State("Close");
    b.State("Open").Clip(DialogClip(true));
    b.State("Closing").Clip(DialogClip(false));
    b.State("Decide").Behaviour<MapButtonDecide>();
    b.Transition("Close", "Open").IfTrue(QuestDialog::kDialog);
    b.Transition("Open", "Decide").IfTrigger(QuestDialog::kDecide);
    b.Transition("Open", "Closing").IfFalse(QuestDialog::kDialog);
    b.Transition("Closing", "Open").IfTrue(QuestDialog::kDialog);
    b.Transition("Closing", "Close").ExitTime(1);
    return b.Build();
  }();
  return graph;
}

engine::StateGraphRef MapLoadingGraph() {
  static const engine::StateGraphRef graph = [] {
    engine::StateGraphBuilder b;
    b.State("Loading").Clip(LoadingClip());
    return b.Build();
  }();
  return graph;
}

engine::TemplateRef QuestDialogTemplate() {
  static const engine::TemplateRef dialog = engine::MakeTemplate("QuestDialog", BuildQuestDialog);
  return dialog;
}

void BuildMapScene(engine::Scene& scene) {
  SceneObject& camera = scene.CreateRoot("Main Camera");
  camera.transform.SetPosition({0, 0, -10});
  auto& cam = camera.AddComponent<engine::Camera>();
  cam.isMain = true;
  cam.backgroundColor = {0.25f, 0.6f, 0.82f, 1};

  SceneObject& canvasObject = scene.CreateRoot("Canvas");
  auto& canvas = canvasObject.AddComponent<engine::Canvas>();
  AddImage(AddRect(canvasObject, "MapImage", {0, 0}, {1080, 1920}).Object(), "map");
  std::vector<MapButton*> stageButtons;
  for (const StageButtonLayout& layout : kStageButtons)
    stageButtons.push_back(&AddStageButton(canvasObject, layout));
  AddCollectionButton(canvasObject);
  for (std::size_t i = 0; i < stageButtons.size(); ++i)
    AddStageLabel(canvasObject, kStageButtons[i], *stageButtons[i]);
  engine::Button& gear = AddSettingsButton(canvasObject, {-50, -50}, {1, 1});
  OpensSettings(gear, AddSettingsPanel(canvasObject));
  FitToSafeArea(canvasObject, {"SettingsButton"});
  MapLoading& loading = AddLoadingScreen(scene);
  AdsResume& resume = AddResumePanel(scene, /*existBottom=*/true);

  // Last in the tree, so that it starts after the buttons have found their stage rows.
  auto& map = scene.CreateRoot("MainMap").AddComponent<MainMap>();
  map.canvas = &canvas;
  map.questDialogTemplate = QuestDialogTemplate();
  map.mapLoading = &loading;
  map.adsResume = &resume;
}

}  // namespace content
