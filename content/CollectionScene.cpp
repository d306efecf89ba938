/*
 * Builds the collection screen: a board that scrolls sideways, the template of its panels, the
 * detail view over it, and the controls. BuildCell makes one panel and fills in its
 * CollectionCell; the scene makes no panel itself but hands the template to the CollectionManager.
 * The manager comes last, since it is given the scroller, the detail, the back button and the
 * resume panel. Presses and scrolling reach their targets through references that are checked at
 * each call.
 */
#include "content/CollectionScene.h"

#include <glm/glm.hpp>
#include <string>

#include "content/ResumePanel.h"
#include "content/SafeArea.h"
#include "content/UiKit.h"
#include "engine/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/ScrollList.h"
#include "game/ads/AdsResume.h"
#include "game/collection/CollectionCell.h"
#include "game/collection/CollectionDetail.h"
#include "game/collection/CollectionManager.h"
#include "game/play/TextBase.h"
#include "game/sound/AttachSound.h"
#include "game/sound/ControlSound.h"

namespace content {
namespace {

using engine::RectTransform;
using engine::SceneObject;

constexpr glm::vec4 kInk{0.24f, 0.14f, 0.08f, 1};  // the art's dark brown outline
constexpr glm::vec4 kWhite{1, 1, 1, 1};
constexpr glm::vec4 kShade{0.05f, 0.08f, 0.16f, 0.6f};
constexpr glm::vec4 kWall{0.55f, 0.33f, 0.2f, 1};

constexpr float kBoardHeight = 1100;  // the panels' pictures are this tall
constexpr float kBoardY = -20;
// In the sushi panel: the paper takes the name columns, the oval below it the sushi.
constexpr float kPaperY = 194;
// Around kPaperY the columns reach from -56 up to 444.
constexpr float kPaperHeight = 500;
constexpr float kSushiY = -300;
// Wider than the 72-unit letters it holds. Three columns stand 72 apart, so their boxes overlap by
// 24 while full-width letters just meet; the outer edges span 240 of the panel's 300.
constexpr float kColumnWidth = 96;
// Slots 0 to 5 of the name: one column in the middle (slot 0), three from right to left in slots 2, 0
// and 3, two in slots 4 and 5. Slot 1 is only ever cleared.
constexpr float kSlotX[6] = {0, 0, 72, -72, 44, -44};
constexpr int kFlowers = 3;

/// A single line of text.
TextStyle Line(float fontSize, glm::vec4 color,
               engine::TextAlignment alignment = engine::TextAlignment::Center) {
  // With wrapping off, a narrow box never breaks the text; only breaks in the text itself start a
  // new line.
  return {.fontSize = fontSize, .color = color, .alignment = alignment, .wordWrap = false};
}

// Makes a picture that can be pressed, with its sound. The rectangle must be placed by the caller;
// the returned button still has no action.
engine::Button& AddControl(RectTransform& rect, const std::string& sprite, ControlSound::SEType effect) {
  AddImage(rect.Object(), sprite, true);
  auto& button = rect.Object().AddComponent<engine::Button>();
  auto& sound = rect.Object().AddComponent<AttachSound>();
  // Otherwise the effect would be heard as soon as the control appears.
  sound.playOnAwake = false;
  sound.seArray = {effect};
  return button;
}

template <class T>
void OnClick(engine::Button& button, T& target, void (T::*method)()) {
  // The listener keeps a Ref and asks it at each press, so a click that comes after the target is
  // gone does nothing.
  button.onClick.AddListener([ref = engine::Ref<T>(&target), method] {
    if (T* t = ref.Get()) (t->*method)();
  });
}

// Lays out everything a panel can show, for a sushi as well as for an ad, and leaves the texts
// empty. The cell gets pointers to the parts, so it never has to look them up by name.
void BuildCell(SceneObject& root) {
  RectTransform& rootRect = RectTransform::Of(root);
  rootRect.SetSize({300, kBoardHeight});
  auto& cell = root.AddComponent<CollectionCell>();
  // The array carries no names, so a picture is known only by its place: top, data, bottom, ads.
  for (const char* name : {"menu_Top", "menu_Data", "menu_Bottom", "menu_Ads"})
    cell.menuTopBottomArray.push_back(SpriteOf(root.Rt(), name));
  // The sample is optional: without the sprite, debugTexture keeps its default.
  if (auto sample = SpriteOf(root.Rt(), "ads_sample")) cell.debugTexture = sample->texture;

  // The whole panel is the cell's control: it takes the presses that open the detail or the ad.
  RectTransform& menu = AddStretched(root, "Menu");
  cell.menuImage = &AddImage(menu.Object(), "", true);
  menu.Object().AddComponent<engine::Button>();

  RectTransform& flowers = AddRect(root, "Flowers", {0, -390}, {220, 120});
  // All three are put on the same spot, the middle of the row; nothing here spreads them out.
  for (int i = 0; i < kFlowers; ++i)
    AddImage(AddRect(flowers.Object(), "Flower" + std::to_string(i + 1), {0, 0}, {84, 84}).Object(),
             "flower");
  cell.flowerTransform = &flowers;

  // Each label is pushed in slot order, so its index in textArray is its index in kSlotX.
  for (int slot = 0; slot < 6; ++slot) {
    RectTransform& rect =
        AddRect(root, "Name" + std::to_string(slot), {kSlotX[slot], kPaperY}, {kColumnWidth, kPaperHeight});
    engine::RichTextLabel& label = AddLabel(rect.Object(), "", Line(72, kInk, engine::TextAlignment::Top));
    label.emScale = 0.1f;
    cell.textArray.push_back(&label);
  }

  // A point without size: it only marks where the sushi goes, in the oval under the paper.
  cell.adjustTransform = &AddRect(root, "SushiPoint", {0, kSushiY}, {0, 0});

  cell.adsImage = &AddRect(root, "AdsImage", {0, 250}, {340, 178}).Object().AddComponent<engine::RawImage>();
  // The picture lies over the menu image; without this it would catch presses meant for the whole
  // panel.
  cell.adsImage->raycastTarget = false;
  // The order of these three pushes, mark, text and sponsor, is all that tells the labels apart in
  // the array.
  cell.adsTextArray.push_back(
      &AddLabel(AddRect(root, "AdsMark", {-110, 395}, {120, 50}).Object(), "", Line(34, kInk)));
  cell.adsTextArray.push_back(
      &AddLabel(AddRect(root, "AdsText", {0, -110}, {330, 480}).Object(), "",
                {.fontSize = 40, .color = kInk, .alignment = engine::TextAlignment::Top}));
  cell.adsTextArray.push_back(
      &AddLabel(AddRect(root, "AdsSponsor", {0, -380}, {330, 50}).Object(), "", Line(30, kInk)));
}

// The view has two halves: flash and sushi share the centre 0, 330, so move them together. Below,
// the frame reaches from y -650 to -10 and holds the title (-230 to -30) and the description (-590
// to -290), while the close button sits on its upper right corner.
CollectionDetail& AddDetail(SceneObject& canvas) {
  RectTransform& view = AddStretched(canvas, "Detail");
  auto& detail = view.Object().AddComponent<CollectionDetail>();
  // The shade takes every press, so that the board behind stays still while the view is open.
  AddImage(AddStretched(view.Object(), "Shade").Object(), "", true).color = kShade;
  detail.flashImage = &AddImage(AddRect(view.Object(), "Flash", {0, 330}, {900, 900}).Object(), "flash");
  AddImage(AddRect(view.Object(), "Frame", {0, -330}, {900, 640}).Object(), "panel");
  detail.textTitle =
      &AddText(AddRect(view.Object(), "Title", {0, -130}, {820, 200}).Object(), "", "", Line(72, kInk));
  RectTransform& description = AddRect(view.Object(), "Description", {0, -440}, {780, 300});
  AddLabel(description.Object(), "",
           {.fontSize = 46, .color = kInk, .alignment = engine::TextAlignment::Top});
  // Sits on the same object as the label made just above; the detail is given this component, not
  // the label.
  detail.textDescription = &description.Object().AddComponent<TextBase>();
  // Sprites under it are in world units: one world unit for a hundred UI units, as the pictures are drawn.
  RectTransform& point = AddRect(view.Object(), "SushiPoint", {0, 330}, {0, 0});
  // A sprite 1.5 world units wide thus comes out 150 UI units wide.
  point.GetTransform().SetLocalScale(glm::vec3(100));
  detail.adjustTransform = &point;
  RectTransform& close = AddRect(view.Object(), "Close", {390, -40}, {150, 150});
  OnClick(AddControl(close, "button_close", ControlSound::SEType::Click), detail, &CollectionDetail::Hidden);
  // The view starts closed. It is switched off as a whole, with the CollectionDetail on it, once
  // all its parts are connected.
  view.Object().SetActive(false);
  return detail;
}

}  // namespace

engine::TemplateRef CollectionCellTemplate() {
  // Made at the first call and kept, so every caller shares one template.
  static const engine::TemplateRef cell = engine::MakeTemplate("CollectionCell", BuildCell);
  return cell;
}

void BuildCollectionScene(engine::Scene& scene) {
  SceneObject& camera = scene.CreateRoot("Main Camera");
  camera.transform.SetPosition({0, 0, -10});
  auto& cam = camera.AddComponent<engine::Camera>();
  cam.isMain = true;
  cam.backgroundColor = kWall;

  // The board lies on the default layer, under the panels' sushi; the controls and the detail over them.
  SceneObject& boardCanvas = scene.CreateRoot("Canvas");
  boardCanvas.AddComponent<engine::Canvas>().sortingLayerName = "Default";
  AddText(AddRect(boardCanvas, "Title", {70, 740}, {760, 140}).Object(), "COLLECTION", "ずかん",
          Line(84, kWhite));
  FitToSafeArea(boardCanvas, {"Title"});
  RectTransform& viewport = RectTransform::CreateChild(boardCanvas, "Scroller");
  // The anchors span the full width at mid height, so a width delta of 0 means as wide as the
  // canvas, while the height is exactly kBoardHeight.
  viewport.SetAnchors({0, 0.5f}, {1, 0.5f});
  viewport.SetSizeDelta({0, kBoardHeight});
  viewport.SetAnchoredPosition({0, kBoardY});
  // Fully transparent, but still there to take drags that start beside or between the panels.
  AddImage(viewport.Object(), "", true).color = glm::vec4(0);
  auto& scroller = viewport.Object().AddComponent<engine::ScrollList>();
  scroller.content = &RectTransform::CreateChild(viewport.Object(), "Content");

  // A root of its own, outside both canvases, so what is put in it does not take on their layout.
  SceneObject& sushiFolder = scene.CreateRoot("SushiFolder");

  SceneObject& uiCanvas = scene.CreateRoot("UICanvas");
  uiCanvas.AddComponent<engine::Canvas>().sortingOrder = 5;
  // Anchored to the top left corner: 120 in from the left and 120 down.
  RectTransform& back = AddRect(uiCanvas, "Back", {120, -120}, {150, 150}, {0, 1});
  engine::Button& backButton = AddControl(back, "button_back", ControlSound::SEType::Click);
  // Only the button is moved into the safe area; the detail's shade has to go on covering the
  // whole canvas.
  FitToSafeArea(uiCanvas, {"Back"});
  CollectionDetail& detail = AddDetail(uiCanvas);
  AdsResume& resume = AddResumePanel(scene, /*existBottom=*/false);

  auto& manager = scene.CreateRoot("CollectionManager").AddComponent<CollectionManager>();
  manager.sushiFolder = &sushiFolder;
  manager.detailFolder = &detail;
  manager.myScroller = &scroller;
  manager.cellTemplate = CollectionCellTemplate();
  manager.backButton = &backButton;
  manager.adsResume = &resume;
  OnClick(backButton, manager, &CollectionManager::BackScene);
  // The scroll value is ignored: the call only tells the manager that the board moved. The
  // reference guards against a scroller that outlives it.
  scroller.onValueChanged.push_back([ref = engine::Ref<CollectionManager>(&manager)](float) {
    if (CollectionManager* m = ref.Get()) m->ValueChangeCheck();
  });
}

}  // namespace content
