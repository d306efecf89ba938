#include "content/PlayFlow.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "content/SettingsPanel.h"
#include "content/UiKit.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/StateGraphBuilder.h"
#include "engine/anim/StateMachine.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextLabel.h"
#include "game/ads/AdsInterstitialAdfurikun.h"
#include "game/ads/AdsInterstitialVellocAds.h"
#include "game/ads/AdsRewardAdfurikun.h"
#include "game/ads/AdsRewardVellocAds.h"
#include "game/ads/FolderInterstitial.h"
#include "game/ads/FolderReward.h"
#include "game/play/AnimationMessage.h"
#include "game/play/ControlSequence.h"
#include "game/play/MenuManager.h"
#include "game/play/SequenceExit.h"
#include "game/play/SequenceExtraReadyGo.h"
#include "game/play/SequenceGame.h"
#include "game/play/SequenceGet.h"
#include "game/play/SequenceInterstitial.h"
#include "game/play/SequenceMessage.h"
#include "game/play/SequenceOver.h"
#include "game/play/SequenceReadyGo.h"
#include "game/play/SequenceResult.h"
#include "game/play/SequenceReward.h"
#include "game/play/SequenceRewardCheck.h"
#include "game/play/TextBase.h"
#include "game/presentation/CommonAnimDestroy.h"
#include "game/presentation/LocalizeImage.h"
#include "game/sound/ControlSound.h"

namespace content {
namespace {

using Message = AnimationMessage::MessageType;
using BGM = ControlSound::BGMType;
using Voice = ControlSound::VoiceType;
using engine::AnimationCurve;
using glm::vec2;
using glm::vec4;

const vec4 kInk{0.29f, 0.17f, 0.11f, 1};    // the dark brown of the game's outlines
const vec4 kDim{0.1f, 0.06f, 0.04f, 0.6f};  // behind open menus

engine::Button& AddButton(engine::SceneObject& parent, const char* name, const char* sprite, vec2 position,
                          std::function<void()> onClick) {
  engine::RectTransform& rect = AddRect(parent, name, position, {620, 150});
  AddImage(rect.Object(), sprite, true);
  auto& button = rect.Object().AddComponent<engine::Button>();
  button.onClick.AddListener(std::move(onClick));
  // The menu writes the button's label through the TextBase on the button; the label itself lies below.
  rect.Object().AddComponent<TextBase>();
  AddLabel(AddStretched(rect.Object(), "Label").Object(), "", {.fontSize = 60});
  return button;
}

/// A menu: a full-screen dimmer that takes every touch, with the panel and its title as the first child.
MenuManager& AddMenu(engine::SceneObject& canvas, const char* name, vec2 panelSize,
                     const std::string& buttonText, const std::string& buttonTextJP, bool useBanner) {
  engine::RectTransform& rect = AddStretched(canvas, name);
  AddImage(rect.Object(), "", true).color = kDim;
  auto& menu = rect.Object().AddComponent<MenuManager>();
  menu.buttonText = buttonText;
  menu.buttonTextJP = buttonTextJP;
  menu.isUseAdsBanner = useBanner;
  engine::RectTransform& panel = AddRect(rect.Object(), "Panel", {0, 0}, panelSize);
  AddImage(panel.Object(), "panel", true);
  panel.Object().AddComponent<TextBase>();
  // The title spans the panel's width, less a margin.
  engine::RectTransform& title = engine::RectTransform::CreateChild(panel.Object(), "Title");
  title.SetAnchors({0, 1}, {1, 1});
  title.SetSizeDelta({-80, 140});
  title.SetAnchoredPosition({0, -110});
  AddLabel(title.Object(), "", {.fontSize = 80, .color = kInk});
  rect.Object().SetActive(false);
  return menu;
}

// --- clips ---

using Setter = engine::AnimationClip::Setter;

Setter ScaleSetter() {
  return [](engine::SceneObject& o, float v) { o.transform.SetLocalScale(glm::vec3(v, v, 1)); };
}
Setter ActiveSetter() {
  return [](engine::SceneObject& o, float v) { o.SetActive(v > 0.5f); };
}
Setter GroupAlphaSetter() {
  return [](engine::SceneObject& o, float v) {
    if (auto* group = o.GetComponent<engine::CanvasGroup>()) group->alpha = v;
  };
}
Setter ImageAlphaSetter() {
  return [](engine::SceneObject& o, float v) {
    if (auto* image = o.GetComponent<engine::Image>()) image->color.w = v;
  };
}

engine::TextAlignment CentredAcross(engine::TextAlignment a) {
  using A = engine::TextAlignment;
  switch (a) {
    case A::TopLeft:
    case A::Top:
    case A::TopRight:
      return A::Top;
    case A::BottomLeft:
    case A::Bottom:
    case A::BottomRight:
      return A::Bottom;
    default:
      return A::Center;
  }
}

/// Takes a label from its place in the play to its place in the result panel as the value goes from 0 to 1,
/// growing it, centring its text and inking it, whatever size the canvas has taken.
Setter ResultMoveSetter(const ResultLabel& label) {
  return [label](engine::SceneObject& o, float t) {
    auto* rect = o.GetComponent<engine::RectTransform>();
    if (!rect) return;
    const float scale = 1 + (label.scale - 1) * t;
    o.transform.SetLocalScale(glm::vec3(scale, scale, 1));
    const vec2 anchorPoint = vec2(o.transform.LocalPosition()) - rect->AnchoredPosition();
    const engine::Rect own = rect->LocalRect();
    const vec2 pivotToCentre = vec2(own.x + own.width / 2, own.y + own.height / 2) * scale;
    const engine::Rect parent = rect->ParentRect();
    const vec2 target = vec2(parent.x + parent.width / 2, parent.y + parent.height / 2) + label.target;
    const vec2 from = anchorPoint + label.anchored;
    rect->SetAnchoredPosition(glm::mix(from, target - pivotToCentre, t) - anchorPoint);
    if (t > 0)
      for (auto* text : o.GetComponents<engine::RichTextLabel>()) {
        text->alignment = CentredAcross(text->alignment);
        text->color = kInk;  // dark on the light panel
      }
  };
}

AnimationCurve Pop(float length, float peak) {
  return {{0, 0, AnimationCurve::Interpolation::Smooth},
          {length * 0.7f, peak, AnimationCurve::Interpolation::Smooth},
          {length, 1, AnimationCurve::Interpolation::Smooth}};
}

// --- the menus' texts, one line per child of the menu ---

constexpr const char* kPauseText = "PAUSE\nCONTINUE\nBACK TO MAP";
constexpr const char* kPauseTextJP = "ポーズ\nつづける\nマップにもどる";
constexpr const char* kRewardText = "EXTRA TIME?\nWatch a video to play a little longer.\nWATCH\nNO THANKS";
constexpr const char* kRewardTextJP = "じかんをふやす？\nどうがをみると もうすこしあそべるよ\nみる\nみない";
constexpr const char* kResumeText = "WELCOME BACK\nCONTINUE";
constexpr const char* kResumeTextJP = "おかえりなさい\nつづける";

// The result panel and where its texts sit, from the centre of the canvas.
constexpr vec2 kResultPanelSize{920, 1000};
constexpr vec2 kResultTitle{0, 340};
constexpr vec2 kResultScore{0, 190};
constexpr vec2 kResultQuest{0, -140};

std::string PathBelow(const engine::SceneObject& root, const engine::SceneObject& object) {
  std::string path;
  for (const engine::SceneObject* o = &object; o && o != &root; o = o->Parent())
    path = path.empty() ? o->name : o->name + "/" + path;
  return path;
}

}  // namespace

engine::StateGraphRef SequenceGraph() {
  engine::StateGraphBuilder b;
  b.Trigger("Exit").Trigger("PauseToExit").Float("GameSpeed", 1).Float("ExtraGameSpeed", 1);
  b.Bool("CheckReward").Bool("RewardSuccess").Bool("Quest");

  b.State("Ready").Length(1.6f).Behaviour<SequenceReadyGo>([](SequenceReadyGo& s) {
    s.messageType = Message::Ready;
    s.bgmArray = {BGM::ReadyGo};
    s.voiceArray = {Voice::V01p1};
  });
  b.State("Go").Length(0.9f).Behaviour<SequenceMessage>([](SequenceMessage& s) {
    s.messageType = Message::Go;
    s.voiceArray = {Voice::V02p1};
  });
  b.State("Game").SpeedParameter("GameSpeed").Behaviour<SequenceGame>([](SequenceGame& s) {
    s.enablePause = true;
  });
  b.State("RewardCheck").Behaviour<SequenceRewardCheck>();
  b.State("Reward").Behaviour<SequenceReward>();
  b.State("ExtraReadyGo").Length(1.6f).Behaviour<SequenceExtraReadyGo>([](SequenceExtraReadyGo& s) {
    s.messageType = Message::Ready;
    s.bgmArray = {BGM::ReadyGo};
    s.voiceArray = {Voice::V01p2};
  });
  b.State("ExtraGo").Length(0.9f).Behaviour<SequenceMessage>([](SequenceMessage& s) {
    s.messageType = Message::Go;
    s.voiceArray = {Voice::V02p2};
  });
  b.State("ExtraGame").SpeedParameter("ExtraGameSpeed").Behaviour<SequenceGame>([](SequenceGame& s) {
    s.enablePause = true;
  });
  b.State("Over").Length(2).Behaviour<SequenceOver>([](SequenceOver& s) {
    s.messageType = Message::Oaiso;
    s.voiceArray = {Voice::V05p1};
  });
  b.State("Result").Behaviour<SequenceResult>([](SequenceResult& s) { s.touchToExit = true; });
  b.State("Get").Behaviour<SequenceGet>([](SequenceGet& s) {
    s.touchToExit = true;
    s.bgmArray = {BGM::Get};
  });
  b.State("Interstitial").Behaviour<SequenceInterstitial>();
  b.State("Exit").Behaviour<SequenceExit>();

  b.Transition("Ready", "Go").ExitTime(1);
  b.Transition("Go", "Game").ExitTime(1);
  b.Transition("Game", "Exit").IfTrigger("PauseToExit");
  b.Transition("Game", "RewardCheck").ExitTime(1);
  b.Transition("RewardCheck", "Reward").IfTrigger("Exit").IfTrue("CheckReward");
  b.Transition("RewardCheck", "Over").IfTrigger("Exit").IfFalse("CheckReward");
  b.Transition("Reward", "ExtraReadyGo").IfTrigger("Exit").IfTrue("RewardSuccess");
  b.Transition("Reward", "Over").IfTrigger("Exit").IfFalse("RewardSuccess");
  b.Transition("ExtraReadyGo", "ExtraGo").ExitTime(1);
  b.Transition("ExtraGo", "ExtraGame").ExitTime(1);
  b.Transition("ExtraGame", "Exit").IfTrigger("PauseToExit");
  b.Transition("ExtraGame", "Over").ExitTime(1);
  b.Transition("Over", "Result").ExitTime(1);
  b.Transition("Result", "Get").IfTrigger("Exit").IfTrue("Quest");
  b.Transition("Result", "Interstitial").IfTrigger("Exit").IfFalse("Quest");
  b.Transition("Get", "Interstitial").IfTrigger("Exit");
  b.Transition("Interstitial", "Exit").IfTrigger("Exit");
  return b.Build();
}

engine::StateGraphRef CanvasGraph(const std::vector<ResultLabel>& labels) {
  auto result = std::make_shared<engine::AnimationClip>("Result", 0.5f);
  result->AddCurve("ResultPanel", AnimationCurve::Linear(0, 1, 0.5f, 1), ActiveSetter());
  result->AddCurve("ResultPanel", Pop(0.5f, 1.08f), ScaleSetter());
  for (const ResultLabel& label : labels)
    result->AddCurve(label.path, AnimationCurve::EaseInOut(0, 0, 0.4f, 1), ResultMoveSetter(label));
  auto get = std::make_shared<engine::AnimationClip>("Get", 0.4f);
  get->AddCurve("ResultPanel", AnimationCurve::Linear(0, 0, 0.4f, 0), ActiveSetter());
  for (const ResultLabel& label : labels)
    get->AddCurve(label.path, AnimationCurve::Linear(0, 0, 0.4f, 0), ActiveSetter());
  get->AddCurve("GetPanel", AnimationCurve::Linear(0, 1, 0.4f, 1), ActiveSetter());
  get->AddCurve("GetPanel", AnimationCurve::Linear(0, 0, 0.4f, 1), GroupAlphaSetter());
  get->AddCurve("GetPanel/Title", Pop(0.4f, 1.15f), ScaleSetter());

  engine::StateGraphBuilder b;
  b.Trigger("Result").Trigger("Get");
  b.State("Play");
  b.State("Result").Clip(result);
  b.State("Get").Clip(get);
  b.Transition("Play", "Result").IfTrigger("Result");
  b.Transition("Result", "Get").IfTrigger("Get");
  b.Transition("Play", "Get").IfTrigger("Get");
  return b.Build();
}

engine::StateGraphRef MessageGraph() {
  auto in = std::make_shared<engine::AnimationClip>("MessageIn", 0.3f);
  in->AddCurve("", Pop(0.3f, 1.2f), ScaleSetter());
  auto out = std::make_shared<engine::AnimationClip>("MessageOut", 0.25f);
  out->AddCurve("", AnimationCurve::Linear(0, 1, 0.25f, 1.4f), ScaleSetter());
  out->AddCurve("", AnimationCurve::Linear(0, 1, 0.25f, 0), ImageAlphaSetter());

  engine::StateGraphBuilder b;
  b.Trigger("Done");
  b.State("In").Clip(in);
  b.State("Stay").Loop();
  b.State("Out").Clip(out).Behaviour<CommonAnimDestroy>();
  b.State("End");
  b.Transition("In", "Stay").ExitTime(1);
  b.Transition("In", "Out").IfTrigger("Done");
  b.Transition("Stay", "Out").IfTrigger("Done");
  b.Transition("Out", "End").ExitTime(1);
  return b.Build();
}

engine::TemplateRef MessageTemplate() {
  static const engine::StateGraphRef graph = MessageGraph();
  return engine::MakeTemplate("Message", [](engine::SceneObject& root) {
    engine::RectTransform& rect = engine::RectTransform::Of(root);
    rect.SetSizeDelta({900, 260});
    // Built at scale 0: the pop-in starts from nothing in the frame after the message is made.
    root.transform.SetLocalScale(glm::vec3(0, 0, 1));
    auto& image = AddImage(root, "");
    auto& message = root.AddComponent<AnimationMessage>();
    message.image = &image;
    for (const char* name : {"Ready", "Go", "Oaiso", "Get"}) {
      message.spriteArray.push_back(SpriteOf(root.Rt(), std::string("msg_") + name + "_en"));
      message.spriteArrayJp.push_back(SpriteOf(root.Rt(), std::string("msg_") + name + "_ja"));
    }
    root.AddComponent<engine::StateMachine>(graph);
  });
}

void AddPlayFlow(ControlSequence& sequence, engine::SceneObject& canvasObject) {
  engine::SceneObject& root = sequence.Object();
  engine::Ref<ControlSequence> self(&sequence);
  auto machineOf = [self]() -> engine::StateMachine* {
    return self ? self->GetComponent<engine::StateMachine>() : nullptr;
  };
  root.AddComponent<engine::StateMachine>(SequenceGraph());

  // Ads: the SDK's providers first; the ones of the second service stand behind them.
  {
    engine::SceneObject& folderObject = root.AddChild("RewardFolder");
    folderObject.AddChild("Adfurikun").AddComponent<AdsRewardAdfurikun>();
    folderObject.AddChild("VellocAds").AddComponent<AdsRewardVellocAds>();
    auto& folder = folderObject.AddComponent<FolderReward>();
    folder.controlSequence = &sequence;
    sequence.rewardFolder = &folder;
  }
  {
    engine::SceneObject& folderObject = root.AddChild("InterstitialFolder");
    folderObject.AddChild("Adfurikun").AddComponent<AdsInterstitialAdfurikun>();
    folderObject.AddChild("VellocAds").AddComponent<AdsInterstitialVellocAds>();
    auto& folder = folderObject.AddComponent<FolderInterstitial>();
    folder.controlSequence = &sequence;
    sequence.interstitialFolder = &folder;
  }

  // The result panel lies under the play screen's labels, which its clip brings into it.
  engine::RectTransform& result = AddRect(canvasObject, "ResultPanel", {0, 0}, kResultPanelSize);
  AddImage(result.Object(), "panel");
  LetTouchesThrough(result.Object());
  int firstLabel = -1;
  for (const auto& label : sequence.textArray)
    if (label && label->Object().Parent() == &canvasObject) {
      const int index = label->Object().SiblingIndex();
      firstLabel = firstLabel < 0 ? index : std::min(firstLabel, index);
    }
  if (firstLabel >= 0) result.Object().SetSiblingIndex(firstLabel);
  result.Object().SetActive(false);

  using Text = ControlSequence::TextType;
  std::vector<ResultLabel> moves;
  const std::pair<Text, ResultLabel> places[] = {{Text::ScoreTitle, {"", {0, 0}, kResultTitle, 1.2f}},
                                                 {Text::Score, {"", {0, 0}, kResultScore, 1.5f}},
                                                 {Text::Quest, {"", {0, 0}, kResultQuest, 1.0f}}};
  for (auto [type, place] : places) {
    const auto index = static_cast<std::size_t>(type);
    TextBase* label = index < sequence.textArray.size() ? sequence.textArray[index].Get() : nullptr;
    if (!label || !label->Object().IsDescendantOf(canvasObject)) continue;
    place.path = PathBelow(canvasObject, label->Object());
    place.anchored = engine::RectTransform::Of(label->Object()).AnchoredPosition();
    moves.push_back(place);
  }

  engine::RectTransform& get = AddStretched(canvasObject, "GetPanel");
  AddImage(get.Object(), "").color = kDim;
  LetTouchesThrough(get.Object());
  engine::RectTransform& getTitle = AddRect(get.Object(), "Title", {0, -330}, {501, 227}, {0.5f, 1});
  AddImage(getTitle.Object(), "msg_Get_en").SetNativeSize();
  getTitle.Object().AddComponent<LocalizeImage>().spriteJP = SpriteOf(canvasObject.Rt(), "msg_Get_ja");
  get.Object().SetActive(false);

  sequence.messageTemplate = MessageTemplate();

  if (engine::Button* pause = sequence.pauseButton.Get()) {
    pause->onClick.AddListener([self] {
      if (self) self->ShowPauseMenu(true);
    });
    // Pausing waits for the first state that allows it.
    pause->SetEnabled(false);
  }

  // The menus, in MenuType order.
  sequence.menuArray.clear();
  MenuManager& pauseMenu = AddMenu(canvasObject, "PauseMenu", {900, 900}, kPauseText, kPauseTextJP, false);
  engine::Button& cont = AddButton(pauseMenu.Object(), "Continue", "button_green", {0, 0}, [self] {
    if (self) self->ShowPauseMenu(false);
  });
  AddButton(pauseMenu.Object(), "BackToMap", "button_red", {0, -220}, [self] {
    if (self) self->ReturnToTitle();
  });
  pauseMenu.cancelButton = &cont;
  sequence.menuArray.push_back(&pauseMenu);
  // The menu's panel is its first child; the gear sits in its top right corner.
  engine::Button& pauseGear = AddSettingsButton(*pauseMenu.Object().GetChild(0), {-40, -40}, {1, 1}, 130);

  MenuManager& rewardMenu =
      AddMenu(canvasObject, "RewardMenu", {940, 1000}, kRewardText, kRewardTextJP, false);
  engine::RectTransform& body = AddRect(rewardMenu.Object(), "Body", {0, 170}, {760, 260});
  AddText(body.Object(), "", "", {.fontSize = 60, .color = kInk});
  AddButton(rewardMenu.Object(), "Watch", "button_green", {0, -60}, [self] {
    if (self && self->rewardFolder) self->rewardFolder->Show();
  });
  engine::Button& decline = AddButton(rewardMenu.Object(), "Decline", "button_red", {0, -280}, [machineOf] {
    if (auto* m = machineOf()) m->SetTrigger("Exit");
  });
  rewardMenu.cancelButton = &decline;
  sequence.menuArray.push_back(&rewardMenu);

  // The rectangle banner shows in the middle of this panel.
  MenuManager& resumeMenu =
      AddMenu(canvasObject, "ResumeMenu", {940, 1300}, kResumeText, kResumeTextJP, true);
  engine::Button& resume = AddButton(resumeMenu.Object(), "Continue", "button_green", {0, -480}, [self] {
    if (self) self->CancelResume();
  });
  resumeMenu.cancelButton = &resume;
  sequence.menuArray.push_back(&resumeMenu);

  // Over the menus, so that it covers the pause menu that opens it.
  OpensSettings(pauseGear, AddSettingsPanel(canvasObject));

  engine::RectTransform& loading = AddStretched(canvasObject, "Loading");
  AddImage(loading.Object(), "", true).color = kDim;
  engine::RectTransform& loadingText = AddRect(loading.Object(), "Text", {0, 0}, {900, 200});
  AddText(loadingText.Object(), "Loading...", "よみこみちゅう…", {.fontSize = 80});
  loading.Object().SetActive(false);
  sequence.loadingObj = &loading.Object();

  engine::RectTransform& cover = AddStretched(canvasObject, "HideAll");
  AddImage(cover.Object(), "", true).color = kInk;
  cover.Object().SetActive(false);
  sequence.hideAllObj = &cover.Object();

  canvasObject.AddComponent<engine::StateMachine>(CanvasGraph(moves));
}

}  // namespace content
