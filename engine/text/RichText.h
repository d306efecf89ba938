#pragma once
// A label's UTF-8 markup read into characters with the style in force at each one.
// Tags: <size=N%> <size=N> </size>, <cspace=X> </cspace>, <space=X>, <rotate=D> </rotate>,
// <line-height=N%> </line-height>; every closing tag returns to the value before its opening.
// A tag that is unknown or malformed stays in the text as literal characters.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class RichText {
 public:
  /// A length written in a tag: pixels (no unit or "px"), em of the font size in force, or a
  /// percentage (line-height only, of the font's normal line height).
  struct Length {
    enum class Unit { Pixels, Em, Percent };
    float value = 0;
    Unit unit = Unit::Pixels;
    friend bool operator==(const Length&, const Length&) = default;
  };

  /// A font size: a fraction of the label's base size, or absolute pixels.
  struct Size {
    float value = 1;
    bool relative = true;
    float Pixels(float baseSize) const { return relative ? value * baseSize : value; }
    friend bool operator==(const Size&, const Size&) = default;
  };

  struct Style {
    Size size;
    Length cspace;                     // added after each character
    float rotation = 0;                // degrees, counter-clockwise on screen, about the glyph's centre
    std::optional<Length> lineHeight;  // none: the font's normal line height
    friend bool operator==(const Style&, const Style&) = default;
  };

  enum class Kind { Glyph, Space, LineBreak };

  struct Item {
    Kind kind = Kind::Glyph;
    char32_t codePoint = 0;  // Glyph only
    Length offset;           // Space only: the pen moves by this much at that point
    Style style;             // in force at the item; for Space its em is that style's size
  };

  RichText() = default;
  /// Never fails: what cannot be read as markup is text; bad UTF-8 bytes become U+FFFD.
  static RichText Parse(std::string_view utf8);
  /// Every character as written, tags included; only line feeds break lines (plain labels).
  static RichText Plain(std::string_view utf8);

  const std::vector<Item>& Items() const { return items_; }
  /// The characters and line feeds without markup.
  std::u32string PlainText() const;

 private:
  std::vector<Item> items_;
};

}  // namespace engine
