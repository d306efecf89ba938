/*
 * Two developer tools. The overlay is an object made on the runtime itself, so it can sit over
 * whichever scene is loaded. The test bench is an ordinary scene: it builds its spawn points and
 * parent folders first, then hands them to the manager together with the templates to spawn.
 * Pop-ups that need data from a play are wrapped so that they arrive already filled in.
 */
#include "content/DebugScenes.h"

#include <functional>

#include "content/PlayFlow.h"
#include "content/UnitTemplates.h"
#include "engine/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/play/TextAddScore.h"
#include "game/play/TextCombo.h"
#include "game/presentation/AnimationTestManager.h"
#include "game/presentation/ControlUI.h"

namespace content {
namespace {

// A shipped pop-up with the text of a join, which the bench has none of: 1,500 points at a chain of 5.
engine::TemplateRef Filled(const engine::TemplateRef& shipped,
                           std::function<void(engine::SceneObject&)> fill) {
  // The wrapper keeps the shipped template's name and holds copies of both arguments, so it stays
  // valid after this call returns. Each build runs the shipped steps first, because the fill looks
  // for components that they add.
  return engine::MakeTemplate(shipped->Name(), [shipped, fill](engine::SceneObject& root) {
    shipped->Build(root);
    fill(root);
  });
}

}  // namespace

void AddDebugOverlay(engine::Runtime& rt) {
  engine::SceneObject& root = rt.CreateObject("DebugOverlay");
  auto& canvas = root.AddComponent<engine::Canvas>();
  // A high order, so that the overlay is drawn over the canvases of the scene below.
  canvas.sortingOrder = 10000;
  auto& ui = root.AddComponent<ControlUI>();
  // Pointers to the four fields let the loop fill them by index: label "Text1" goes to text1, and
  // so on.
  engine::Ref<engine::Text>* labels[] = {&ui.text1, &ui.text2, &ui.text3, &ui.text4};
  for (int i = 0; i < 4; ++i) {
    engine::RectTransform& rect = engine::RectTransform::CreateChild(root, "Text" + std::to_string(i + 1));
    rect.SetAnchors({0, 1}, {0, 1});
    // With the pivot at the top left too, the position below is that of the label's own corner.
    rect.SetPivot({0, 1});
    rect.SetSizeDelta({700, 44});
    // Rows are as far apart as they are high, 44 units, starting 16 below the top edge: y is -16,
    // -60, -104 and -148.
    rect.SetAnchoredPosition({16, -16 - 44.0f * float(i)});
    auto& text = rect.Object().AddComponent<engine::Text>();
    text.fontSize = 36;
    text.color = {1, 1, 0.3f, 1};
    text.raycastTarget = false;
    *labels[i] = &text;
  }
  rt.scenes.KeepAcrossLoads(root);
}

void BuildAnimationTestScene(engine::Scene& scene) {
  engine::SceneObject& cameraObj = scene.CreateRoot("Main Camera");
  cameraObj.transform.SetPosition({0, 0, -10});
  auto& camera = cameraObj.AddComponent<engine::Camera>();
  camera.isMain = true;
  camera.backgroundColor = {0.2f, 0.22f, 0.26f, 1};

  engine::SceneObject& preset = scene.CreateRoot("Preset");
  // Four corners and the centre, in world units. They become Point0 to Point4, with Point2 in the
  // middle.
  const glm::vec2 points[] = {{-3, 5}, {3, 5}, {0, 0}, {-3, -5}, {3, -5}};
  int n = 0;
  for (glm::vec2 p : points)
    preset.AddChild("Point" + std::to_string(n++)).transform.SetLocalPosition({p, 0});
  engine::SceneObject& objects = scene.CreateRoot("Objects");

  engine::SceneObject& canvasObj = scene.CreateRoot("Canvas");
  canvasObj.AddComponent<engine::Canvas>();
  engine::RectTransform& uiFolder = engine::RectTransform::CreateChild(canvasObj, "UI");
  // Anchored to all four corners with no extra size, the folder covers the whole canvas.
  uiFolder.SetAnchors({0, 0}, {1, 1});
  uiFolder.SetSizeDelta({0, 0});

  auto& manager = scene.CreateRoot("AnimationTestManager").AddComponent<AnimationTestManager>();
  manager.testType = AnimationTestManager::TestType::Order;
  manager.presetFolderTransform = &preset;
  manager.objFolderTransform = &objects;
  manager.uiFolderRectTransform = &uiFolder;
  // World effects and canvas pop-ups share this one list, which is why the manager is given a
  // folder for each sort.
  manager.particleArray = {MakeEffectTemplate("effect_smoke", "effect_smoke"),
                           MakeEffectTemplate("effect_tama", "effect_tama"),
                           MakeEffectTemplate("effect_bou", "effect_bou"),
                           MakeTouchErrorTemplate(),
                           Filled(MakeScoreTemplate(),
                                  [](engine::SceneObject& root) {
                                    // There is no joined unit on the bench, so the pop-up gets a
                                    // null one and just the points. A template without this
                                    // component is left as shipped.
                                    if (auto* popup = root.GetComponent<TextAddScore>())
                                      popup->AttachUnit(nullptr, 1500);
                                  }),
                           Filled(MakeComboTemplate(),
                                  [](engine::SceneObject& root) {
                                    // The text comes from the pop-up's own formatter, so the bench
                                    // shows a chain of 5 in the wording that class produces.
                                    if (auto* popup = root.GetComponent<TextCombo>())
                                      popup->text(TextCombo::ComboText(5));
                                  }),
                           MessageTemplate()};
}

}  // namespace content
