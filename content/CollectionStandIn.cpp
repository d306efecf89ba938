/*
 * Lays out a whole screen in one pass: a camera, then a canvas holding a title, one sushi picture
 * and a back button. The sprites come by name from the runtime's sprite library. The only
 * behaviour set up here is the button's click, which loads the scene registered as "Map".
 */
#include "content/CollectionStandIn.h"

#include "content/SafeArea.h"
#include "engine/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/world/SpriteLibrary.h"
#include "game/play/TextBase.h"

namespace content {

void BuildCollectionStandIn(engine::Scene& scene) {
  engine::SceneObject& camera = scene.CreateRoot("Main Camera");
  camera.transform.SetPosition({0, 0, -10});
  auto& cam = camera.AddComponent<engine::Camera>();
  cam.isMain = true;
  cam.backgroundColor = {0.98f, 0.93f, 0.82f, 1};

  engine::SceneObject& canvas = scene.CreateRoot("Canvas");
  canvas.AddComponent<engine::Canvas>();
  auto& library = canvas.Rt().Service<engine::SpriteLibrary>();

  auto& title = engine::RectTransform::CreateChild(canvas, "Title");
  title.SetSize({900, 140});
  title.SetAnchoredPosition({0, 600});
  auto& label = title.Object().AddComponent<engine::RichTextLabel>();
  label.text = "COLLECTION";
  label.fontSize = 96;
  label.color = {0.24f, 0.14f, 0.08f, 1};
  label.alignment = engine::TextAlignment::Center;
  // The title and the picture below take no touches; only the back button is meant to be pressed.
  label.raycastTarget = false;
  title.Object().AddComponent<TextBase>().jpText = "ずかん";

  auto& sushi = engine::RectTransform::CreateChild(canvas, "Sushi");
  sushi.SetSize({420, 330});
  auto& picture = sushi.Object().AddComponent<engine::Image>();
  picture.sprite = library.Get("sushi_Maguro");
  picture.raycastTarget = false;

  auto& back = engine::RectTransform::CreateChild(canvas, "Back");
  // Both anchors sit in the canvas's top left corner, so the position below reads as 120 units
  // right and 120 down from it.
  back.SetAnchors({0, 1}, {0, 1});
  back.SetSize({150, 150});
  back.SetAnchoredPosition({120, -120});
  back.Object().AddComponent<engine::Image>().sprite = library.Get("button_back");
  // The listener captures nothing and asks for the current runtime when clicked, so it holds no
  // reference into this scene.
  back.Object().AddComponent<engine::Button>().onClick.AddListener(
      [] { engine::Runtime::Current().scenes.LoadScene("Map"); });
  // The collection screen proper fits its controls the same way.
  FitToSafeArea(canvas, {"Title", "Sushi", "Back"});
}

}  // namespace content
