#pragma once
// A plain text label (no markup); the text module lays it out and draws it.
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAlignment.h"

namespace engine {

class Text : public Graphic {
 public:
  std::string text;
  std::string font;   // font name for the font library; empty: the default font
  int fontSize = 14;  // UI units
  TextAlignment alignment = TextAlignment::TopLeft;
};

}  // namespace engine
