// Per-label options of the layout: the em scale of tags, extra line spacing, and plain (untagged) text.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/text/TextLayout.h"

namespace engine {
namespace {

// Percentages and em lengths in the cases are worked from this size: 50% gives 20 px and 1em at
// scale 0.1 gives 4 px.
constexpr float kBase = 40;

// One library is built on the first call and shared by the layout and the expected values, so the
// tests compare against the metrics of the font in use instead of fixed pixel counts.
FontLibrary& Fonts() {
  static FontLibrary fonts;
  return fonts;
}

// Takes a RichText rather than markup, so that text built by Parse and by Plain goes through the
// same path.
TextLayout::Result Lay(const RichText& text, float emScale = 1, float lineSpacing = 0) {
  TextLayout::Options options;
  options.fontSize = kBase;
  options.emScale = emScale;
  options.lineSpacing = lineSpacing;
  return TextLayout(Fonts()).Layout(text, options);
}

float Advance(char32_t cp, int px) { return static_cast<float>(Fonts().Metrics(cp, px).advance); }
float LineSkip(int px) { return static_cast<float>(Fonts().Metrics(px).lineSkip); }

struct EmCase {
  const char* markup;
  friend std::ostream& operator<<(std::ostream& os, const EmCase& c) {
    return os << c.markup << " x" << c.emScale;
  }
  float emScale;
  int advancePixels;  // size the first character advances at
  float extra;        // pixels the second character moves beyond that advance
};

class TextLayoutEmScale : public testing::TestWithParam<EmCase> {};

TEST_P(TextLayoutEmScale, EmLengthsFollowTheScaleAndPixelsDoNot) {
  const EmCase& c = GetParam();
  const TextLayout::Result result = Lay(RichText::Parse(c.markup), c.emScale);
  ASSERT_EQ(result.glyphs.size(), 2u);
  // Taking the difference of two pens leaves just the advance plus the spacing. For -4.0em at
  // scale 0.1 the extra is -4 * 40 * 0.1 = -16 px; a length without a unit, such as 7, stays 7.
  EXPECT_NEAR(result.glyphs[1].x - result.glyphs[0].x, Advance(U'A', c.advancePixels) + c.extra, 0.01);
}

INSTANTIATE_TEST_SUITE_P(
    TenthAndWhole, TextLayoutEmScale,
    testing::Values(EmCase{"A<space=-4.0em>B", 0.1f, 40, -16}, EmCase{"A<space=-4.0em>B", 1, 40, -160},
                    EmCase{"A<space=1.2em>B", 0.1f, 40, 4.8f}, EmCase{"<cspace=-0.4em>AB", 0.1f, 40, -1.6f},
                    EmCase{"<size=50%><cspace=1em>AB", 0.1f, 20, 2},  // a tenth of the size in force
                    EmCase{"A<space=7>B", 0.1f, 40, 7}, EmCase{"<cspace=5>AB", 0.1f, 40, 5}));

TEST(TextLayoutEmScale, LineHeightPercentIgnoresTheScale) {
  const TextLayout::Result result = Lay(RichText::Parse("<line-height=80%>シ\n<space=1.2em>ャ"), 0.1f);
  ASSERT_EQ(result.glyphs.size(), 2u);
  // The percentage stays 0.8 of a line skip although the em scale is 0.1.
  EXPECT_NEAR(result.glyphs[1].y - result.glyphs[0].y, 0.8f * LineSkip(40), 0.01);
  // The space comes before the line's first glyph, so it shows up directly as x: 1.2 * 40 * 0.1 =
  // 4.8.
  EXPECT_NEAR(result.glyphs[1].x, 4.8f, 0.01);
}

TEST(TextLayoutEmScale, JapaneseComboSuffixStaysTight) {
  const std::string suffix = "<size=72%><cspace=-0.4em>こ<space=-0.9em>ん<space=-0.4em>ぼ</cspace></size>";
  const TextLayout::Result result = Lay(RichText::Parse("3" + suffix), 0.1f);
  ASSERT_EQ(result.glyphs.size(), 4u);
  const float small = 0.72f * kBase;  // 28.8 px, drawn with the 29 px face
  EXPECT_EQ(result.glyphs[1].pixelSize, 29);
  // The suffix opens its tags after the 3, so the 3 still advances at 40 px and gets no character
  // spacing.
  EXPECT_NEAR(result.glyphs[1].x, Advance(U'3', 40), 0.01);
  // Character spacing and the space add up: -0.4em and -0.9em at scale 0.1 are -1.152 and -2.592
  // px. Ems use the exact 28.8 px, while the advance comes from the rounded 29 px face.
  EXPECT_NEAR(result.glyphs[2].x - result.glyphs[1].x, Advance(U'こ', 29) - 0.04f * small - 0.09f * small,
              0.01);
  EXPECT_NEAR(result.glyphs[3].x - result.glyphs[2].x, Advance(U'ん', 29) - 0.04f * small - 0.04f * small,
              0.01);
}

TEST(TextLayoutLineSpacing, AddsHundredthsOfTheBaseSizeToEveryStep) {
  const TextLayout::Result result = Lay(RichText::Parse("A\nB\n<line-height=50%>C\nD"), 1, 25);
  ASSERT_EQ(result.glyphs.size(), 4u);
  EXPECT_NEAR(result.glyphs[1].y - result.glyphs[0].y, LineSkip(40) + 10, 0.01);
  // The line height halves the line skip but not the extra spacing, which stays 25 / 100 * 40 = 10
  // px.
  EXPECT_NEAR(result.glyphs[3].y - result.glyphs[2].y, 0.5f * LineSkip(40) + 10, 0.01);
}

TEST(RichTextPlain, TagsStayTextAndLineFeedsStillBreak) {
  const RichText plain = RichText::Plain("<size=50%>A\nB");
  EXPECT_EQ(plain.PlainText(), U"<size=50%>A\nB");
  const TextLayout::Result result = Lay(plain);
  ASSERT_EQ(result.lineCount, 2);
  // With the tag kept as text, the 50% has no effect and the glyphs on both lines keep the base
  // size.
  for (const TextLayout::Glyph& g : result.glyphs) EXPECT_EQ(g.pixelSize, 40);
}

}  // namespace
}  // namespace engine
