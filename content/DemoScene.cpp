// "Demo": what the renderer draws, in one still scene for developers and screenshots. Sushi on plates in
// several sorting orders (one mirrored by a half turn about y, one turned in the plane), a turned label, a
// plain label, the combo suffix and the vertical Japanese names that the sushi table builds.
#include <string>
#include <string_view>

#include "content/Content.h"
#include "content/UiKit.h"
#include "engine/Assets.h"
#include "engine/Camera.h"
#include "engine/SpriteRenderer.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/Text.h"
#include "game/data/SushiDataCell.h"

namespace content {
namespace {

// The sushi table's row of a kind, read as the table reads it; its vertical name columns are the game's.
std::vector<std::string> VerticalName(std::string_view type) {
  auto table = engine::Assets::Text("tables/sushi.csv");
  if (!table) return {};
  std::size_t start = 0;
  while (start < table->text.size()) {
    std::size_t end = table->text.find('\n', start);
    std::string line = table->text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::size_t comma = line.find(',');
    if (comma != std::string::npos &&
        line.compare(comma + 1, type.size() + 1, std::string(type) + ",") == 0) {
      SushiDataCell row;
      try {
        row.ReadString(line);
      } catch (const std::exception&) {
        return {};
      }
      return row.name_jp_v;
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return {};
}

engine::SpriteRenderer& AddSprite(engine::SceneObject& object, const std::string& name, int order) {
  auto& sr = object.AddComponent<engine::SpriteRenderer>();
  sr.sprite = SpriteOf(object.Rt(), name);
  sr.sortingOrder = order;
  return sr;
}

// A plate with its sushi a little above it, the sushi drawn over the plate.
engine::SceneObject& AddDish(engine::Scene& scene, const std::string& kind, const std::string& dish,
                             glm::vec2 at, int order) {
  engine::SceneObject& plate = scene.CreateRoot("Dish " + kind);
  plate.transform.SetPosition({at, 0});
  plate.transform.SetLocalScale({1.8f, 1.8f, 1});
  AddSprite(plate, "plate_" + dish, order);
  engine::SceneObject& sushi = plate.AddChild(kind);
  sushi.transform.SetLocalPosition({0, 0.35f, 0});
  AddSprite(sushi, "sushi_" + kind, order + 1);
  return plate;
}

// A paper strip with one vertical name column on it, read top to bottom.
void AddNameColumn(engine::SceneObject& canvas, const std::string& name, const std::string& column,
                   glm::vec2 position) {
  engine::RectTransform& strip = AddRect(canvas, name, position, {150, 620});
  AddImage(strip.Object(), "").color = {1, 0.97f, 0.9f, 0.92f};
  engine::RectTransform& text = AddStretched(strip.Object(), "Label");
  text.SetSizeDelta({0, -40});
  auto& label =
      AddLabel(text.Object(), column,
               {.fontSize = 104, .color = {0.15f, 0.1f, 0.08f, 1}, .alignment = engine::TextAlignment::Top});
  label.emScale = 0.1f;
}

}  // namespace

void BuildDemoScene(engine::Scene& scene) {
  engine::SceneObject& cameraObject = scene.CreateRoot("Main Camera");
  cameraObject.transform.SetPosition({0, 0, -10});
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  camera.isMain = true;
  camera.backgroundColor = {0.1f, 0.1f, 0.12f, 1};

  AddSprite(scene.CreateRoot("Background"), "bg_Tsukiji", -100);

  AddDish(scene, "Maguro", "GoldPoint", {-2.6f, 3.2f}, 0);
  engine::SceneObject& ebi = AddDish(scene, "Ebi", "BlueCurve", {2.6f, 3.2f}, 0);
  ebi.transform.SetLocalEulerAngles({0, 180, 0});  // its tail points left now
  engine::SceneObject& tamago = AddDish(scene, "Tamago", "BlueLine", {-2.6f, 0.2f}, 0);
  tamago.transform.SetLocalEulerAngles({0, 0, 20});
  // Two dishes overlapping: the one with the higher orders is in front, though created first.
  AddDish(scene, "Ikura", "BlackPoint", {2.0f, 0.4f}, 4);
  AddDish(scene, "Uni", "GoldPoint", {3.1f, -0.4f}, 2);

  engine::SceneObject& canvasObject = scene.CreateRoot("Canvas");
  canvasObject.AddComponent<engine::Canvas>();

  auto& welcome = AddLabel(AddRect(canvasObject, "Welcome", {0, 720}, {900, 260}).Object(),
                           "<size=120%>いらっしゃいませ</size>\n<cspace=0.05em>Welcome!</cspace>",
                           {.fontSize = 84, .color = {1, 0.95f, 0.6f, 1}});
  welcome.GetTransform().SetLocalEulerAngles({0, 0, 8});

  auto& combo = AddLabel(AddRect(canvasObject, "Combo", {-300, -400}, {420, 140}).Object(),
                         "12<size=72%><cspace=-0.4em>こ<space=-0.9em>ん<space=-0.4em>ぼ</cspace></size>",
                         {.fontSize = 110, .color = {1, 0.4f, 0.2f, 1}});
  combo.emScale = 0.1f;

  auto& plain = AddRect(canvasObject, "Plain", {0, -860}, {1000, 80}).Object().AddComponent<engine::Text>();
  plain.text = "Plain label: <size=50%> stays as written";
  plain.fontSize = 44;
  plain.alignment = engine::TextAlignment::Center;

  // Vertical writing runs right to left: Shake's column, then Kappa's two.
  std::vector<std::string> shake = VerticalName("Shake");
  std::vector<std::string> kappa = VerticalName("Kappa");
  if (!shake.empty()) AddNameColumn(canvasObject, "Name Shake", shake[0], {420, -540});
  for (std::size_t i = 0; i < kappa.size(); ++i)
    AddNameColumn(canvasObject, "Name Kappa " + std::to_string(i + 1), kappa[i],
                  {230 - 170 * float(i), -540});
}

}  // namespace content
