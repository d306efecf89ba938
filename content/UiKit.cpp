/*
 * Small helpers that create a child object or add one component and return it, so callers can nest
 * them and adjust the result.
 */
#include "content/UiKit.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/world/SpriteLibrary.h"

namespace content {

std::shared_ptr<engine::Sprite> SpriteOf(engine::Runtime& runtime, std::string_view name) {
  return runtime.Service<engine::SpriteLibrary>().Get(name);
}

engine::RectTransform& AddRect(engine::SceneObject& parent, std::string name, glm::vec2 position,
                               glm::vec2 size, glm::vec2 anchor) {
  engine::RectTransform& rect = engine::RectTransform::CreateChild(parent, std::move(name));
  // With both anchors on one point, the size delta is the rectangle's full size.
  rect.SetAnchors(anchor, anchor);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
  return rect;
}

engine::RectTransform& AddStretched(engine::SceneObject& parent, std::string name) {
  engine::RectTransform& rect = engine::RectTransform::CreateChild(parent, std::move(name));
  // Anchored to opposite corners, a size delta of zero means exactly the parent's size, also after
  // the parent is resized.
  rect.SetAnchors({0, 0}, {1, 1});
  rect.SetSizeDelta({0, 0});
  rect.SetAnchoredPosition({0, 0});
  return rect;
}

engine::Image& AddImage(engine::SceneObject& object, std::string_view sprite, bool takesTouches) {
  auto& image = object.AddComponent<engine::Image>();
  // An empty name skips the lookup and leaves the sprite unset; the settings panel uses such
  // images as plain coloured shades.
  if (!sprite.empty()) image.sprite = SpriteOf(object.Rt(), sprite);
  image.raycastTarget = takesTouches;
  return image;
}

engine::RichTextLabel& AddLabel(engine::SceneObject& object, std::string text, const TextStyle& style) {
  auto& label = object.AddComponent<engine::RichTextLabel>();
  label.text = std::move(text);
  label.fontSize = style.fontSize;
  label.color = style.color;
  label.alignment = style.alignment;
  label.wordWrap = style.wordWrap;
  label.raycastTarget = false;
  return label;
}

// Adds a new CanvasGroup on each call, so call it once per object.
void LetTouchesThrough(engine::SceneObject& object) {
  object.AddComponent<engine::CanvasGroup>().blocksRaycasts = false;
}

}  // namespace content
