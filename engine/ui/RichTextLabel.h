#pragma once
// A label whose text carries rich-text tags (size, character spacing, spacing, rotation, line height);
// the text module lays it out and draws it. SetLabelText writes one string into every such label of a
// label object.
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAlignment.h"

namespace engine {

class SceneObject;

class RichTextLabel : public Graphic {
 public:
  std::string text;
  std::string font;     // font name for the font library; empty: the default font
  float fontSize = 36;  // UI units
  TextAlignment alignment = TextAlignment::TopLeft;
  bool wordWrap = true;
  float lineSpacing = 0;  // extra space between lines, in hundredths of the font size
  float emScale = 1;  // an em in the tags is this fraction of the size in force (the game's strings want 0.1)
  bool autoSize = false;  // shrink the size (tags' sizes with it) until the text fits the rectangle
  float fontSizeMin = 8;  // UI units; auto-sizing stops here
};

/// Sets the text of every rich-text label on `object` and below it, skipping subtrees whose object is
/// switched off (the object's own labels are always written, so a hidden panel can be filled first).
void SetLabelText(SceneObject& object, const std::string& text);
/// The text of the first such label, or empty.
std::string GetLabelText(const SceneObject& object);

}  // namespace engine
