#include "content/CollectionScene.h"

#include <glm/glm.hpp>
#include <string>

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
#include "engine/world/SpriteLibrary.h"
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
constexpr glm::vec4 kPaper{1, 0.97f, 0.9f, 1};
constexpr glm::vec4 kShade{0.05f, 0.08f, 0.16f, 0.6f};
constexpr glm::vec4 kWall{0.55f, 0.33f, 0.2f, 1};

constexpr float kBoardHeight = 1100;  // the panels' pictures are this tall
constexpr float kBoardY = -20;
// In the sushi panel: the paper takes the name columns, the oval below it the sushi.
constexpr float kPaperY = 194;
constexpr float kPaperHeight = 500;
constexpr float kSushiY = -300;
constexpr float kColumnWidth = 96;
// Slots 0 to 5 of the name: one column in the middle (slot 0), three from right to left in slots 2, 0
// and 3, two in slots 4 and 5. Slot 1 is only ever cleared.
constexpr float kSlotX[6] = {0, 0, 72, -72, 44, -44};
constexpr int kFlowers = 3;

std::shared_ptr<engine::Sprite> SpriteOf(SceneObject& object, const std::string& name) {
  return object.Rt().Service<engine::SpriteLibrary>().Get(name);
}

RectTransform& Element(SceneObject& parent, const std::string& name, glm::vec2 at, glm::vec2 size) {
  RectTransform& rect = RectTransform::CreateChild(parent, name);
  rect.SetSize(size);
  rect.SetAnchoredPosition(at);
  return rect;
}

RectTransform& Stretched(SceneObject& parent, const std::string& name) {
  RectTransform& rect = RectTransform::CreateChild(parent, name);
  rect.SetAnchors({0, 0}, {1, 1});
  rect.SetSizeDelta({0, 0});
  return rect;
}

engine::Image& AddImage(RectTransform& rect, const std::string& sprite, bool takesHits = false) {
  auto& image = rect.Object().AddComponent<engine::Image>();
  if (!sprite.empty()) image.sprite = SpriteOf(rect.Object(), sprite);
  image.raycastTarget = takesHits;
  return image;
}

engine::RichTextLabel& AddLabel(RectTransform& rect, const std::string& text, float fontSize, glm::vec4 color,
                                engine::TextAlignment alignment = engine::TextAlignment::Center) {
  auto& label = rect.Object().AddComponent<engine::RichTextLabel>();
  label.text = text;
  label.fontSize = fontSize;
  label.color = color;
  label.alignment = alignment;
  label.wordWrap = false;
  label.raycastTarget = false;
  return label;
}

/// A label that shows `english`, switched to `japanese` when the game speaks Japanese.
TextBase& AddText(RectTransform& rect, const std::string& english, const std::string& japanese,
                  float fontSize, glm::vec4 color) {
  AddLabel(rect, english, fontSize, color);
  auto& text = rect.Object().AddComponent<TextBase>();
  text.jpText = japanese;
  return text;
}

engine::Button& AddControl(RectTransform& rect, const std::string& sprite, ControlSound::SEType effect) {
  AddImage(rect, sprite, true);
  auto& button = rect.Object().AddComponent<engine::Button>();
  auto& sound = rect.Object().AddComponent<AttachSound>();
  sound.playOnAwake = false;
  sound.seArray = {effect};
  return button;
}

template <class T>
void OnClick(engine::Button& button, T& target, void (T::*method)()) {
  button.onClick.AddListener([ref = engine::Ref<T>(&target), method] {
    if (T* t = ref.Get()) (t->*method)();
  });
}

void BuildCell(SceneObject& root) {
  RectTransform& rootRect = RectTransform::Of(root);
  rootRect.SetSize({300, kBoardHeight});
  auto& cell = root.AddComponent<CollectionCell>();
  auto& library = root.Rt().Service<engine::SpriteLibrary>();
  for (const char* name : {"menu_Top", "menu_Data", "menu_Bottom", "menu_Ads"})
    cell.menuTopBottomArray.push_back(library.Get(name));
  if (auto sample = library.Get("ads_sample")) cell.debugTexture = sample->texture;

  // The whole panel is the cell's control: it takes the presses that open the detail or the ad.
  RectTransform& menu = Stretched(root, "Menu");
  cell.menuImage = &AddImage(menu, "", true);
  menu.Object().AddComponent<engine::Button>();

  RectTransform& flowers = Element(root, "Flowers", {0, -390}, {220, 120});
  for (int i = 0; i < kFlowers; ++i)
    AddImage(Element(flowers.Object(), "Flower" + std::to_string(i + 1), {0, 0}, {84, 84}), "flower");
  cell.flowerTransform = &flowers;

  for (int slot = 0; slot < 6; ++slot) {
    RectTransform& rect =
        Element(root, "Name" + std::to_string(slot), {kSlotX[slot], kPaperY}, {kColumnWidth, kPaperHeight});
    engine::RichTextLabel& label = AddLabel(rect, "", 72, kInk, engine::TextAlignment::Top);
    label.emScale = 0.1f;
    cell.textArray.push_back(&label);
  }

  cell.adjustTransform = &Element(root, "SushiPoint", {0, kSushiY}, {0, 0});

  cell.adsImage = &Element(root, "AdsImage", {0, 250}, {340, 178}).Object().AddComponent<engine::RawImage>();
  cell.adsImage->raycastTarget = false;
  cell.adsTextArray.push_back(&AddLabel(Element(root, "AdsMark", {-110, 395}, {120, 50}), "", 34, kInk));
  engine::RichTextLabel& body =
      AddLabel(Element(root, "AdsText", {0, -110}, {330, 480}), "", 40, kInk, engine::TextAlignment::Top);
  body.wordWrap = true;
  cell.adsTextArray.push_back(&body);
  cell.adsTextArray.push_back(&AddLabel(Element(root, "AdsSponsor", {0, -380}, {330, 50}), "", 30, kInk));
}

CollectionDetail& AddDetail(SceneObject& canvas) {
  RectTransform& view = Stretched(canvas, "Detail");
  auto& detail = view.Object().AddComponent<CollectionDetail>();
  // The shade takes every press, so that the board behind stays still while the view is open.
  AddImage(Stretched(view.Object(), "Shade"), "", true).color = kShade;
  detail.flashImage = &AddImage(Element(view.Object(), "Flash", {0, 330}, {900, 900}), "flash");
  AddImage(Element(view.Object(), "Frame", {0, -330}, {900, 640}), "panel");
  detail.textTitle = &AddText(Element(view.Object(), "Title", {0, -130}, {820, 200}), "", "", 72, kInk);
  RectTransform& description = Element(view.Object(), "Description", {0, -440}, {780, 300});
  engine::RichTextLabel& text = AddLabel(description, "", 46, kInk, engine::TextAlignment::Top);
  text.wordWrap = true;
  detail.textDescription = &description.Object().AddComponent<TextBase>();
  // Sprites under it are in world units: one world unit for a hundred UI units, as the pictures are drawn.
  RectTransform& point = Element(view.Object(), "SushiPoint", {0, 330}, {0, 0});
  point.GetTransform().SetLocalScale(glm::vec3(100));
  detail.adjustTransform = &point;
  RectTransform& close = Element(view.Object(), "Close", {390, -40}, {150, 150});
  OnClick(AddControl(close, "button_close", ControlSound::SEType::Click), detail, &CollectionDetail::Hidden);
  view.Object().SetActive(false);
  return detail;
}

// The resume panel frames the rectangle banner in the middle of the screen, over everything else.
AdsResume& AddResumePanel(engine::Scene& scene) {
  SceneObject& root = scene.CreateRoot("ResumeCanvas");
  root.AddComponent<engine::Canvas>().sortingOrder = 10;
  RectTransform& panelRect = Stretched(root, "AdsResume");
  SceneObject& panel = panelRect.Object();
  auto& resume = panel.AddComponent<AdsResume>();
  resume.existBottom = false;  // the collection shows no bottom banner
  AddImage(Stretched(panel, "Shade"), "", true).color = kShade;
  AddImage(Element(panel, "Frame", {0, 0}, {980, 1160}), "").color = kInk;
  AddImage(Element(panel, "Paper", {0, 0}, {950, 1130}), "").color = kPaper;
  AddText(Element(panel, "Title", {0, 470}, {900, 90}), "WELCOME BACK!", "おかえりなさい！", 56, kInk);
  RectTransform& close = Element(panel, "Close", {0, -460}, {360, 150});
  engine::Button& closeButton = AddControl(close, "button_red", ControlSound::SEType::Click);
  closeButton.onClick.AddListener([ref = engine::Ref<SceneObject>(&panel)] {
    if (SceneObject* p = ref.Get()) p->SetActive(false);
  });
  AddText(Element(close.Object(), "Label", {0, 6}, {320, 90}), "CLOSE", "とじる", 48, kWhite);
  panel.SetActive(false);
  return resume;
}

}  // namespace

engine::TemplateRef CollectionCellTemplate() {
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
  AddText(Element(boardCanvas, "Title", {70, 740}, {760, 140}), "COLLECTION", "ずかん", 84, kWhite);
  RectTransform& viewport = RectTransform::CreateChild(boardCanvas, "Scroller");
  viewport.SetAnchors({0, 0.5f}, {1, 0.5f});
  viewport.SetSizeDelta({0, kBoardHeight});
  viewport.SetAnchoredPosition({0, kBoardY});
  AddImage(viewport, "", true).color = glm::vec4(0);
  auto& scroller = viewport.Object().AddComponent<engine::ScrollList>();
  scroller.content = &RectTransform::CreateChild(viewport.Object(), "Content");

  SceneObject& sushiFolder = scene.CreateRoot("SushiFolder");

  SceneObject& uiCanvas = scene.CreateRoot("UICanvas");
  uiCanvas.AddComponent<engine::Canvas>().sortingOrder = 5;
  RectTransform& back = Element(uiCanvas, "Back", {120, -120}, {150, 150});
  back.SetAnchors({0, 1}, {0, 1});
  back.SetAnchoredPosition({120, -120});
  engine::Button& backButton = AddControl(back, "button_back", ControlSound::SEType::Click);
  CollectionDetail& detail = AddDetail(uiCanvas);
  AdsResume& resume = AddResumePanel(scene);

  auto& manager = scene.CreateRoot("CollectionManager").AddComponent<CollectionManager>();
  manager.sushiFolder = &sushiFolder;
  manager.detailFolder = &detail;
  manager.myScroller = &scroller;
  manager.cellTemplate = CollectionCellTemplate();
  manager.backButton = &backButton;
  manager.adsResume = &resume;
  OnClick(backButton, manager, &CollectionManager::BackScene);
  scroller.onValueChanged.push_back([ref = engine::Ref<CollectionManager>(&manager)](float) {
    if (CollectionManager* m = ref.Get()) m->ValueChangeCheck();
  });
}

}  // namespace content
