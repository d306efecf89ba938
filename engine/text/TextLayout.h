#pragma once
// Places the characters of a rich text in a label's rectangle: lines from line feeds (and from
// wrapping when asked), line steps from the font or from <line-height>, alignment, and an
// optional shrink until the text fits. Coordinates are pixels from the rectangle's top-left, y down.
#include <string_view>
#include <vector>

#include "engine/text/FontLibrary.h"
#include "engine/text/RichText.h"

namespace engine {

class TextLayout {
 public:
  enum class HorizontalAlign { Left, Center, Right };
  enum class VerticalAlign { Top, Middle, Bottom };

  struct Options {
    float fontSize = 32;  // the label's base size in pixels: the size of untagged text
    float width = 0;      // the rectangle; 0 or less leaves that direction unbounded (and
    float height = 0;     // centres or right-aligns about 0)
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Top;
    bool wordWrap = false;    // break at spaces and next to CJK characters to stay within width
    bool autoShrink = false;  // lower the base size (every size in the text with it) until it fits
    float minFontSize = 8;    // auto-shrink stops here
    float emScale = 1;        // an em in tags is this fraction of the font size in force
    float lineSpacing = 0;    // added to every line step, in hundredths of the base size
    float unitScale = 1;      // pixels a unit of the tags' absolute values takes, as fontSize's units did
  };

  struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
  };

  struct Glyph {
    char32_t codePoint = 0;
    int pixelSize = 0;  // the face size to draw it with
    float x = 0;        // pen origin on the baseline
    float y = 0;
    float rotation = 0;  // degrees counter-clockwise on screen about the centre of box
    Rect box;            // ink box before rotation, same coordinates
  };

  struct Result {
    std::vector<Glyph> glyphs;  // visible characters only: spaces advance but are not listed
    Rect bounds;                // union of the glyphs' ink after their rotation
    float fontSize = 0;         // the base size used, below the asked one after a shrink
    float contentWidth = 0;     // widest line, by advances
    float contentHeight = 0;    // top of the first line to the bottom of the last
    int lineCount = 0;
    bool fits = true;  // content within width and height
  };

  explicit TextLayout(FontLibrary& fonts) : fonts_(fonts) {}

  /// Lays the text out; whatever does not fit still gets placed (see Result::fits).
  [[nodiscard]] Result Layout(const RichText& text, const Options& options);
  [[nodiscard]] Result Layout(std::string_view markup, const Options& options) {
    return Layout(RichText::Parse(markup), options);
  }

 private:
  // One item of the text with its sizes in pixels at the base size being tried.
  struct Resolved {
    RichText::Kind kind = RichText::Kind::Glyph;
    char32_t codePoint = 0;
    bool whitespace = false;
    int pixelSize = 0;
    float advance = 0;
    float cspace = 0;
    float offset = 0;       // Space only
    float lineHeight = -1;  // the style's line step, or below 0 for the font's own
    float rotation = 0;
    FontLibrary::GlyphMetrics metrics;
  };
  struct Line {
    size_t begin = 0;
    size_t end = 0;
    size_t styleIndex = 0;  // the item whose style sets the step to the next line
  };

  /// Without `place`, only the measures: sizes, line count and whether it fits, but no glyphs.
  Result LayoutAt(const RichText& text, const Options& options, float baseSize, bool place = true);
  void Resolve(const RichText& text, const Options& options, float baseSize);
  void BreakLines(float width, bool wrap);
  void WrapInto(size_t begin, size_t end, size_t styleIndex, float width, bool wrap);
  /// Whether a line may break between the glyphs at `previous` (none: the largest size_t) and `index`.
  bool CanBreakBefore(size_t index, size_t previous) const;

  FontLibrary& fonts_;
  std::vector<Resolved> resolved_;  // reused between calls
  std::vector<Line> lines_;
};

}  // namespace engine
