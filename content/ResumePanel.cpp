#include "content/ResumePanel.h"

#include <glm/glm.hpp>

#include "content/SafeArea.h"
#include "content/UiKit.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/sound/AttachSound.h"
#include "game/sound/ControlSound.h"

namespace content {

namespace {

constexpr glm::vec4 kInk{0.24f, 0.14f, 0.08f, 1};  // the art's dark brown outline
constexpr glm::vec4 kWhite{1, 1, 1, 1};
constexpr glm::vec4 kPaper{1, 0.97f, 0.9f, 1};
constexpr glm::vec4 kShade{0.05f, 0.08f, 0.16f, 0.6f};

TextStyle Line(float fontSize, glm::vec4 color) {
  return {.fontSize = fontSize, .color = color, .wordWrap = false};
}

}  // namespace

AdsResume& AddResumePanel(engine::Scene& scene, bool existBottom) {
  engine::SceneObject& root = scene.CreateRoot("ResumeCanvas");
  root.AddComponent<engine::Canvas>().sortingOrder = 10;
  engine::SceneObject& panel = AddStretched(root, "AdsResume").Object();
  auto& resume = panel.AddComponent<AdsResume>();
  resume.existBottom = existBottom;
  AddImage(AddStretched(panel, "Shade").Object(), "", true).color = kShade;
  AddImage(AddRect(panel, "Frame", {0, 0}, {980, 1160}).Object(), "").color = kInk;
  AddImage(AddRect(panel, "Paper", {0, 0}, {950, 1130}).Object(), "").color = kPaper;
  AddText(AddRect(panel, "Title", {0, 470}, {900, 90}).Object(), "WELCOME BACK!", "おかえりなさい！",
          Line(56, kInk));
  engine::RectTransform& close = AddRect(panel, "Close", {0, -460}, {360, 150});
  AddImage(close.Object(), "button_red", true);
  auto& closeButton = close.Object().AddComponent<engine::Button>();
  auto& sound = close.Object().AddComponent<AttachSound>();
  sound.playOnAwake = false;
  sound.seArray = {ControlSound::SEType::Click};
  closeButton.onClick.AddListener([ref = engine::Ref<engine::SceneObject>(&panel)] {
    if (engine::SceneObject* p = ref.Get()) p->SetActive(false);
  });
  AddText(AddRect(close.Object(), "Label", {0, 6}, {320, 90}).Object(), "CLOSE", "とじる", Line(48, kWhite));
  // A notch or a rounded corner must not hide the title or the close button.
  FitToSafeArea(panel, {"Frame", "Paper", "Title", "Close"});
  panel.SetActive(false);
  return resume;
}

}  // namespace content
