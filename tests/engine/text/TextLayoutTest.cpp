/*
 * Checks where the layout puts glyphs for given markup and options: spacing, sizes, line steps,
 * alignment, vertical names, wrapping and shrinking. A helper parses the markup and lays it out at
 * a base size of 40, and the tests then compare pens, baselines and boxes with values computed
 * from the same font library. Because the expectations come from the font's own metrics, they do
 * not depend on one particular face, but the face must have Japanese glyphs. Coordinates start at
 * the top left, with y growing downwards, and a glyph's x and y are its pen and baseline. Most
 * groups are tables of cases run through one parameterised test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/text/TextLayout.h"

namespace engine {
namespace {

using HAlign = TextLayout::HorizontalAlign;
using VAlign = TextLayout::VerticalAlign;

constexpr float kBase = 40;

// Created on first use and shared by the tests here, so measuring a glyph for an expectation and
// laying it out go through the same library.
FontLibrary& Fonts() {
  static FontLibrary fonts;
  return fonts;
}

TextLayout::Result Lay(const std::string& markup, TextLayout::Options options = {}) {
  // A size equal to the default counts as not set and becomes 40, so tests can fill in other
  // options without naming a size. A test that asked for the default size on purpose would also
  // get 40.
  if (options.fontSize == TextLayout::Options{}.fontSize) options.fontSize = kBase;
  TextLayout layout(Fonts());
  return layout.Layout(RichText::Parse(markup), options);
}

float Advance(char32_t cp, int px) { return static_cast<float>(Fonts().Metrics(cp, px).advance); }
float LineSkip(int px) { return static_cast<float>(Fonts().Metrics(px).lineSkip); }

// The visible characters of each line (spaces are not glyphs), lines told apart by their baseline.
std::vector<std::u32string> Lines(const TextLayout::Result& result) {
  // The map sorts by baseline, which puts the lines in order from top to bottom. The key is an
  // exact float, so this relies on the glyphs of one line sharing the very same y. A line with
  // nothing but spaces leaves no entry.
  std::map<float, std::u32string> byBaseline;
  for (const TextLayout::Glyph& g : result.glyphs) byBaseline[g.y].push_back(g.codePoint);
  std::vector<std::u32string> lines;
  for (auto& [y, text] : byBaseline) lines.push_back(text);
  return lines;
}

TEST(TextLayoutFont, MachineHasAJapaneseFace) {
  // The expectations elsewhere are built from this font's metrics, so a machine with no usable
  // font is reported here by a test that names the cause.
  ASSERT_FALSE(Fonts().FontFile().empty());
  EXPECT_TRUE(Fonts().Metrics(U'ャ', 40).provided);
  EXPECT_GT(Advance(U'A', 40), 0);
}

// The first character of the cases is A, whose advance at the given size is looked up when the
// test runs; the table holds just the part that the tags add.
struct ShiftCase {
  const char* markup;
  friend std::ostream& operator<<(std::ostream& os, const ShiftCase& c) { return os << c.markup; }
  int advancePixels;  // size the first character advances at
  float extra;        // pixels the second character moves beyond that advance
};

class TextLayoutShift : public testing::TestWithParam<ShiftCase> {};

TEST_P(TextLayoutShift, SecondCharacterMovesByTheSpacing) {
  const ShiftCase& c = GetParam();
  const TextLayout::Result result = Lay(c.markup);
  ASSERT_EQ(result.glyphs.size(), 2u);
  // Spacing is added after a character, so the first one stays at 0 even under a cspace tag.
  EXPECT_FLOAT_EQ(result.glyphs[0].x, 0);
  EXPECT_NEAR(result.glyphs[1].x, Advance(U'A', c.advancePixels) + c.extra, 0.01);
}

// An em is the size in force where the tag stands: 1em inside size=50% is 20 px, and -0.4em at the
// base size is -16 px. In the last case A keeps the 2 px of its closed cspace tag and the space
// adds 3, which makes 5.
INSTANTIATE_TEST_SUITE_P(
    CspaceAndSpace, TextLayoutShift,
    testing::Values(ShiftCase{"AB", 40, 0}, ShiftCase{"<cspace=0.5em>AB", 40, 20},
                    ShiftCase{"<cspace=5>AB", 40, 5}, ShiftCase{"<cspace=-0.4em>AB", 40, -16},
                    ShiftCase{"<size=50%><cspace=1em>AB", 20, 20},  // em of the size in force
                    ShiftCase{"A<space=1.2em>B", 40, 48}, ShiftCase{"A<space=-4.0em>B", 40, -160},
                    ShiftCase{"A<space=7>B", 40, 7}, ShiftCase{"A<size=50%><space=1em></size>B", 40, 20},
                    ShiftCase{"<cspace=2>A</cspace><space=3>B", 40, 5}));

struct SizeCase {
  const char* markup;
  friend std::ostream& operator<<(std::ostream& os, const SizeCase& c) { return os << c.markup; }
  // The whole pixel size of the face the glyph is drawn with, after rounding: 72% of 40 is 28.8
  // and gives 29.
  int pixels;
};

class TextLayoutSize : public testing::TestWithParam<SizeCase> {};

TEST_P(TextLayoutSize, GlyphTakesTheTaggedSize) {
  const TextLayout::Result result = Lay(GetParam().markup);
  ASSERT_EQ(result.glyphs.size(), 1u);
  const int px = GetParam().pixels;
  EXPECT_EQ(result.glyphs[0].pixelSize, px);
  const FontLibrary::GlyphMetrics m = Fonts().Metrics(U'サ', px);
  // The box is the extent of the glyph's ink at that size, not its advance or the line height.
  EXPECT_FLOAT_EQ(result.glyphs[0].box.height, static_cast<float>(m.maxY - m.minY));
  EXPECT_FLOAT_EQ(result.glyphs[0].box.width, static_cast<float>(m.maxX - m.minX));
}

// Percentages refer to the base size and do not multiply: 50% inside 200% is 20 px, not 40, and
// 150% inside size=24 is 60 px, not 36. A closing tag returns to the size that was in force
// outside it, here 24.
INSTANTIATE_TEST_SUITE_P(RelativeAbsoluteNested, TextLayoutSize,
                         testing::Values(SizeCase{"サ", 40}, SizeCase{"<size=50%>サ", 20},
                                         SizeCase{"<size=72%>サ", 29}, SizeCase{"<size=24>サ", 24},
                                         SizeCase{"<size=200%><size=50%>サ", 20},  // both of the base
                                         SizeCase{"<size=24><size=150%>サ", 60},
                                         SizeCase{"<size=24><size=150%></size>サ", 24}));

struct StepCase {
  const char* markup;
  friend std::ostream& operator<<(std::ostream& os, const StepCase& c) { return os << c.markup; }
  std::vector<float> steps;  // baseline to baseline, in the base size's line skips
};

class TextLayoutLineHeight : public testing::TestWithParam<StepCase> {};

TEST_P(TextLayoutLineHeight, LineStepFollowsTheLineHeightOfTheLineAbove) {
  const StepCase& c = GetParam();
  const TextLayout::Result result = Lay(c.markup);
  // The steps are read between neighbouring glyphs, so a case may have no more than one visible
  // character on a line, and one step fewer than it has characters.
  ASSERT_EQ(result.glyphs.size(), c.steps.size() + 1);
  for (size_t i = 0; i < c.steps.size(); ++i) {
    EXPECT_NEAR(result.glyphs[i + 1].y - result.glyphs[i].y, c.steps[i] * LineSkip(40), 0.01) << i;
  }
}

// What counts is the line height in force when the line ends: closing the tag before the line feed
// gives a full step again, and opening it just before the feed already gives 1.5. In the last case
// the empty line has no glyph but still takes its step, so A and B are 2 apart.
INSTANTIATE_TEST_SUITE_P(
    Percentages, TextLayoutLineHeight,
    testing::Values(StepCase{"A\nB", {1}}, StepCase{"<line-height=50%>A\nB\nC", {0.5f, 0.5f}},
                    StepCase{"A<line-height=150%>\nB", {1.5f}},  // from the line on which it appears
                    StepCase{"<line-height=80%>シ\n<line-height=100%><space=1.2em>ャ\nリ", {0.8f, 1}},
                    StepCase{"<line-height=70%><line-height=100%>ゃ\nっ", {1}},  // the later tag wins
                    StepCase{"<line-height=50%>A</line-height>\nB", {1}}, StepCase{"A\n\nB", {2}}));

TEST(TextLayoutLines, NaturalStepFollowsTheLargestSizeOnTheLine) {
  const TextLayout::Result result = Lay("A<size=200%>B</size>\nC");
  ASSERT_EQ(result.glyphs.size(), 3u);
  // The 80 px character sets the step for its whole line, although the line starts at 40 px and C
  // is back at 40 px.
  EXPECT_FLOAT_EQ(result.glyphs[2].y - result.glyphs[0].y, LineSkip(80));
  EXPECT_FLOAT_EQ(result.glyphs[0].y, result.glyphs[1].y);
  // The first baseline lies one ascent of the largest size below the top, so the small A moves
  // down with the large B.
  EXPECT_FLOAT_EQ(result.glyphs[0].y, static_cast<float>(Fonts().Metrics(80).ascent));
}

// Positions are given as fractions of the free space, so the table holds for any font: 0 is flush
// left or top, 0.5 centred, 1 flush right or bottom.
struct AlignCase {
  HAlign horizontal;
  VAlign vertical;
  float x;         // of the first pen, as a fraction of the free width
  float baseline;  // of the line's top, as a fraction of the free height
  friend std::ostream& operator<<(std::ostream& os, const AlignCase& c) {
    return os << static_cast<int>(c.horizontal) << "," << static_cast<int>(c.vertical);
  }
};

class TextLayoutAlign : public testing::TestWithParam<AlignCase> {};

TEST_P(TextLayoutAlign, LinePlacedInTheRectangle) {
  const AlignCase& c = GetParam();
  TextLayout::Options options;
  options.width = 300;
  options.height = 200;
  options.horizontal = c.horizontal;
  options.vertical = c.vertical;
  const TextLayout::Result result = Lay("AB", options);
  ASSERT_EQ(result.glyphs.size(), 2u);
  const float width = Advance(U'A', 40) + Advance(U'B', 40);
  const FontLibrary::FaceMetrics face = Fonts().Metrics(40);
  EXPECT_FLOAT_EQ(result.contentWidth, width);
  // A single line is as high as ascent plus descent; the gap contained in the line skip is not
  // counted.
  EXPECT_FLOAT_EQ(result.contentHeight, static_cast<float>(face.ascent + face.descent));
  EXPECT_FLOAT_EQ(result.glyphs[0].x, c.x * (300 - width));
  // The fraction places the top of the line, and the ascent leads from there to the baseline,
  // where a glyph's y is measured.
  EXPECT_FLOAT_EQ(result.glyphs[0].y, c.baseline * (200 - result.contentHeight) + face.ascent);
}

INSTANTIATE_TEST_SUITE_P(NineWays, TextLayoutAlign,
                         testing::Values(AlignCase{HAlign::Left, VAlign::Top, 0, 0},
                                         AlignCase{HAlign::Center, VAlign::Top, 0.5f, 0},
                                         AlignCase{HAlign::Right, VAlign::Top, 1, 0},
                                         AlignCase{HAlign::Left, VAlign::Middle, 0, 0.5f},
                                         AlignCase{HAlign::Center, VAlign::Middle, 0.5f, 0.5f},
                                         AlignCase{HAlign::Right, VAlign::Bottom, 1, 1}));

TEST(TextLayoutAlignment, RightEdgeIgnoresTrailingSpacingAndSpaces) {
  TextLayout::Options options;
  options.width = 300;
  options.horizontal = HAlign::Right;
  // Neither the 10 px that cspace adds after the B nor the two spaces count towards the line's
  // width. If they did, the B would end short of 300.
  const TextLayout::Result result = Lay("<cspace=10>AB  ", options);
  ASSERT_EQ(result.glyphs.size(), 2u);
  EXPECT_FLOAT_EQ(result.glyphs[1].x + Advance(U'B', 40), 300);
  EXPECT_FLOAT_EQ(result.glyphs[1].x - result.glyphs[0].x, Advance(U'A', 40) + 10);
}

// The markup the sushi table builds for vertical names, one character per line.
struct VerticalCase {
  const char* markup;
  friend std::ostream& operator<<(std::ostream& os, const VerticalCase& c) { return os << c.markup; }
  // The expected glyphs from top to bottom, one to a line, so their number is also the expected
  // line count.
  std::u32string characters;
  std::vector<float> steps;  // in line skips
  std::u32string shifted;    // small kana pushed right by <space=1.2em>
};

class TextLayoutVerticalName : public testing::TestWithParam<VerticalCase> {};

TEST_P(TextLayoutVerticalName, OneCharacterPerLineWithTheKanaAdjustments) {
  const VerticalCase& c = GetParam();
  TextLayout::Options options;
  options.width = 60;
  options.height = 400;
  options.horizontal = HAlign::Center;
  const TextLayout::Result result = Lay(c.markup, options);
  // Checked first because the loop below indexes characters and steps by glyph; steps has one
  // entry fewer and is read at i - 1.
  ASSERT_EQ(result.glyphs.size(), c.characters.size());
  EXPECT_EQ(result.lineCount, static_cast<int>(c.characters.size()));
  for (size_t i = 0; i < result.glyphs.size(); ++i) {
    const TextLayout::Glyph& g = result.glyphs[i];
    EXPECT_EQ(g.codePoint, c.characters[i]);
    if (i > 0) {
      EXPECT_NEAR(g.y - result.glyphs[i - 1].y, c.steps[i - 1] * LineSkip(40), 0.01) << i;
    }
    const float advance = Advance(g.codePoint, 40);
    float expectedX = 0.5f * (60 - advance);  // centred on its own line
    if (c.shifted.find(g.codePoint) != std::u32string::npos) {
      // The 48 px space (1.2 * 40) is part of the line, so the line is centred with it and the
      // glyph follows after it. The net effect is 24 px to the right of the plain centre, not 48.
      expectedX = 0.5f * (60 - (48 + advance)) + 48;
    } else if (g.codePoint == U'ー') {
      // The same with -4.0em, which is -160 px: it makes the line narrower by 160, so the centred
      // pen starts 80 px further right and then steps back 160, ending 80 px left of the plain
      // centre.
      expectedX = 0.5f * (60 - (advance - 160)) - 160;
    }
    EXPECT_NEAR(g.x, expectedX, 0.01) << i;
    // The turn is reported in rotation and does not change the pen, so the x checked above is that
    // of the glyph before turning.
    EXPECT_FLOAT_EQ(g.rotation, g.codePoint == U'ー' ? -90 : 0) << i;
  }
}

// A small kana sits 0.8 of a step below the character above it when that line carries
// line-height=80%. Where 70% is followed at once by 100%, the later tag decides and the step is 1.
INSTANTIATE_TEST_SUITE_P(
    SushiNames, TextLayoutVerticalName,
    testing::Values(
        VerticalCase{"サ\n<space=-4.0em><rotate=-90>ー</rotate>\nモ\nン", U"サーモン", {1, 1, 1}, U""},
        VerticalCase{
            "<line-height=80%>シ\n<line-height=100%><space=1.2em>ャ\nリ", U"シャリ", {0.8f, 1}, U"ャ"},
        VerticalCase{"<line-height=80%>し\n<line-height=70%><line-height=100%><space=1.2em>ゃ\n"
                     "<line-height=100%><space=1.2em>っ\nく\nり",
                     U"しゃっくり",
                     {0.8f, 1, 1, 1},
                     U"ゃっ"},
        VerticalCase{"<line-height=100%><space=1.2em>っ\nぱ", U"っぱ", {1}, U"っ"}));

// Compares the drawn bounds of the mark with and without the rotation: a quarter turn swaps width
// and height.
TEST(TextLayoutVerticalName, LongVowelMarkStandsUpright) {
  const TextLayout::Result plain = Lay("ー");
  const TextLayout::Result turned = Lay("<rotate=-90>ー</rotate>");
  ASSERT_EQ(turned.glyphs.size(), 1u);
  EXPECT_GT(plain.bounds.width, plain.bounds.height);
  EXPECT_NEAR(turned.bounds.width, plain.bounds.height, 0.01);
  EXPECT_NEAR(turned.bounds.height, plain.bounds.width, 0.01);
  // Turned about its own centre.
  EXPECT_NEAR(turned.bounds.x + turned.bounds.width / 2, plain.bounds.x + plain.bounds.width / 2, 0.01);
  EXPECT_NEAR(turned.bounds.y + turned.bounds.height / 2, plain.bounds.y + plain.bounds.height / 2, 0.01);
}

struct WrapCase {
  const char* text;
  friend std::ostream& operator<<(std::ostream& os, const WrapCase& c) { return os << c.text; }
  // Multiplied by the 40 px base size to give the layout width: 2.5 is 100 px, room for two
  // full-width characters but not three.
  float widthInEm;
  std::vector<std::u32string> lines;
};

class TextLayoutWrap : public testing::TestWithParam<WrapCase> {};

TEST_P(TextLayoutWrap, BreaksAtSpacesAndBetweenCjkCharacters) {
  const WrapCase& c = GetParam();
  TextLayout::Options options;
  options.width = c.widthInEm * 40;
  options.wordWrap = true;
  // Spaces have no glyph, so they are absent from the expected lines too: a line holding cd ef
  // reads as cdef.
  EXPECT_EQ(Lines(Lay(c.text, options)), c.lines);
}

// A character that must not start a line takes the one before it along. At 3 em the first three
// kana would fit, but the full stop would then begin the next line, so the third kana moves down
// with it. At 1.5 em the long vowel mark stays with its kana even though the pair is wider than
// the line.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextLayoutWrap,
    testing::Values(WrapCase{"あいうえお", 2.5f, {U"あい", U"うえ", U"お"}},
                    WrapCase{"あいう。え", 3, {U"あい", U"う。え"}},              // 。 never starts a line
                    WrapCase{"サーモン", 1.5f, {U"サー", U"モ", U"ン"}},          // nor ー
                    WrapCase{"なかまになった！", 7, {U"なかまになっ", U"た！"}},  // ！ stays with た
                    WrapCase{"ab cd ef", 2, {U"ab", U"cd", U"ef"}},
                    WrapCase{"abcdefgh", 1, {U"abcdefgh"}},  // no break: overflows
                    WrapCase{"ab\ncd ef", 20, {U"ab", U"cdef"}}));

TEST(TextLayoutWrap, WrappedLinesStillAlign) {
  TextLayout::Options options;
  options.width = 80;
  options.wordWrap = true;
  options.horizontal = HAlign::Right;
  const TextLayout::Result result = Lay("ab cd", options);
  ASSERT_EQ(Lines(result).size(), 2u);
  const TextLayout::Glyph& b = result.glyphs[1];
  // The glyph at index 1 is the b, the last one on the first line. The space at which the line
  // broke is left out of the width, so the b itself touches the right edge.
  EXPECT_FLOAT_EQ(b.x + Advance(U'b', 40), 80);  // the breaking space hangs outside
}

TEST(TextLayoutShrink, LargestWholeSizeThatFits) {
  TextLayout::Options options;
  options.fontSize = 40;
  options.width = 200;
  options.height = 60;
  options.autoShrink = true;
  options.minFontSize = 10;
  // The twelve full-width characters alone need about 480 px at size 40, far more than the 200
  // allowed, so the layout has to shrink. The leading x has an absolute size, which shows what
  // happens to such sizes.
  const std::string text = "<size=20>x</size>サーモンがなかまになった";
  const TextLayout::Result shrunk = Lay(text, options);
  EXPECT_TRUE(shrunk.fits);
  EXPECT_LT(shrunk.fontSize, 40);
  EXPECT_LE(shrunk.contentWidth, 200.01f);
  // Absolute sizes shrink with the base.
  EXPECT_EQ(shrunk.glyphs[0].pixelSize, static_cast<int>(std::lround(20 * shrunk.fontSize / 40)));

  TextLayout::Options larger = options;
  larger.autoShrink = false;
  // One size larger must not fit, which proves that the search stopped at the largest fitting size
  // and not merely at one that fits.
  larger.fontSize = shrunk.fontSize + 1;
  EXPECT_FALSE(Lay(text, larger).fits);
}

TEST(TextLayoutShrink, StopsAtTheMinimum) {
  TextLayout::Options options;
  options.width = 30;
  options.autoShrink = true;
  options.minFontSize = 12;
  // Twelve full-width characters need about 144 px even at size 12, so 30 px is out of reach. The
  // text is still laid out at the minimum, and fits reports that it overflows.
  const TextLayout::Result result = Lay("サーモンがなかまになった", options);
  EXPECT_FLOAT_EQ(result.fontSize, 12);
  EXPECT_FALSE(result.fits);
  EXPECT_EQ(result.glyphs[0].pixelSize, 12);
}

TEST(TextLayoutShrink, WrapsBeforeShrinking) {
  TextLayout::Options options;
  options.width = 130;
  options.height = 200;
  options.wordWrap = true;
  options.autoShrink = true;
  // A width of 130 px holds three 40 px characters, so eight of them wrap into lines of 3, 3 and
  // 2. Three lines fit in the height of 200, which leaves no reason to go below 40.
  const TextLayout::Result result = Lay("あいうえおかきく", options);
  EXPECT_FLOAT_EQ(result.fontSize, 40);
  EXPECT_EQ(result.lineCount, 3);
}

// Empty text has no line at all, whereas a line feed between spaces makes two lines without
// glyphs. Their width is 0 because spaces at the end of a line are not counted.
TEST(TextLayoutEdges, EmptyAndSpaceOnlyTexts) {
  EXPECT_TRUE(Lay("").glyphs.empty());
  EXPECT_EQ(Lay("").lineCount, 0);
  const TextLayout::Result spaces = Lay("  \n ");
  EXPECT_TRUE(spaces.glyphs.empty());
  EXPECT_EQ(spaces.lineCount, 2);
  EXPECT_FLOAT_EQ(spaces.contentWidth, 0);
}

}  // namespace
}  // namespace engine
