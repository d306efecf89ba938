#pragma once
// The building blocks every content file lays its UI out with: rectangles, images and labels.
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextLabel.h"
#include "game/play/TextBase.h"

namespace content {

/// The sprite of the runtime's library under this name; null for a name that is not listed.
std::shared_ptr<engine::Sprite> SpriteOf(engine::Runtime& runtime, std::string_view name);

/// A child rectangle of `size` whose centre lies `position` from the point `anchor` of its parent
/// (0 to 1 across and up; the parent's centre by default).
engine::RectTransform& AddRect(engine::SceneObject& parent, std::string name, glm::vec2 position,
                               glm::vec2 size, glm::vec2 anchor = {0.5f, 0.5f});
/// A child rectangle that fills its parent.
engine::RectTransform& AddStretched(engine::SceneObject& parent, std::string name);

/// An image of the named sprite (none for an empty name) that takes touches only when `takesTouches`.
engine::Image& AddImage(engine::SceneObject& object, std::string_view sprite, bool takesTouches = false);

/// How a label draws its text.
struct TextStyle {
  float fontSize = 36;  // UI units
  glm::vec4 color{1, 1, 1, 1};
  engine::TextAlignment alignment = engine::TextAlignment::Center;
  bool wordWrap = true;
};

/// A label that never takes a touch, so touches through it reach what lies behind.
engine::RichTextLabel& AddLabel(engine::SceneObject& object, std::string text, const TextStyle& style);

/// A label the game writes through `Text` (a TextBase): `english`, or `japanese` when the game speaks
/// Japanese (an empty `japanese` keeps the label's text).
template <class Text = TextBase>
Text& AddText(engine::SceneObject& object, std::string english, std::string japanese,
              const TextStyle& style) {
  AddLabel(object, std::move(english), style);
  auto& text = object.AddComponent<Text>();
  text.jpText = std::move(japanese);
  return text;
}

/// Lets every touch through the object's subtree to what lies behind it.
void LetTouchesThrough(engine::SceneObject& object);

}  // namespace content
