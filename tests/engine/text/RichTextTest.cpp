/*
 * Pins down how markup becomes a flat list of glyphs, spaces and line breaks, each carrying the
 * style in force at its place. The cases cover what each tag sets, how closing tags restore
 * earlier values, which malformed tags stay visible as characters, and how broken UTF-8 is
 * replaced. PlainText shows which characters survive, while the items are read for styles and
 * offsets.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "engine/text/RichText.h"

namespace engine {
namespace {

using Kind = RichText::Kind;
using Unit = RichText::Length::Unit;

// The style of the first glyph of a parsed text.
RichText::Style FirstGlyphStyle(const RichText& text) {
  // Other items are passed over, so a space or line break ahead of the character does not matter.
  // Without a glyph the test is marked as failed and goes on with a default style.
  for (const RichText::Item& item : text.Items()) {
    if (item.kind == Kind::Glyph) return item.style;
  }
  ADD_FAILURE() << "no glyph";
  return {};
}

struct TagCase {
  const char* markup;
  friend std::ostream& operator<<(std::ostream& os, const TagCase& c) { return os << c.markup; }
  RichText::Style expected;
};

class RichTextTags : public testing::TestWithParam<TagCase> {};

TEST_P(RichTextTags, StyleTheFollowingCharacter) {
  const TagCase& c = GetParam();
  const RichText text = RichText::Parse(c.markup);
  ASSERT_EQ(text.PlainText(), U"x");
  EXPECT_EQ(FirstGlyphStyle(text), c.expected);
}

RichText::Style With(RichText::Size size) { return {size, {}, 0, std::nullopt}; }
RichText::Style WithCspace(RichText::Length cspace) { return {{}, cspace, 0, std::nullopt}; }
RichText::Style WithRotation(float degrees) { return {{}, {}, degrees, std::nullopt}; }
RichText::Style WithLineHeight(RichText::Length height) { return {{}, {}, 0, height}; }

// Percentages are kept in two ways: a size of 72% becomes the factor 0.72 with its flag set, while
// a line height of 80% keeps the number 80 with the unit Percent. A size of 30 or 30px leaves the
// flag clear.
INSTANTIATE_TEST_SUITE_P(EachTag, RichTextTags,
                         testing::Values(TagCase{"<size=72%>x", With({0.72f, true})},
                                         TagCase{"<size=30>x", With({30, false})},
                                         TagCase{"<size=30px>x", With({30, false})},
                                         TagCase{"<SIZE=\"50%\">x", With({0.5f, true})},
                                         TagCase{"<cspace=-0.4em>x", WithCspace({-0.4f, Unit::Em})},
                                         TagCase{"<cspace=3>x", WithCspace({3, Unit::Pixels})},
                                         TagCase{"<rotate=-90>x", WithRotation(-90)},
                                         TagCase{"<rotate=+45.5>x", WithRotation(45.5f)},
                                         TagCase{"<line-height=80%>x", WithLineHeight({80, Unit::Percent})},
                                         TagCase{"<line-height=1.5em>x", WithLineHeight({1.5f, Unit::Em})},
                                         // A closing tag with nothing open changes nothing and is not shown.
                                         TagCase{"</size></rotate>x", RichText::Style{}}));

TEST(RichTextParse, SpaceIsAnOffsetBetweenCharacters) {
  const RichText text = RichText::Parse("a<space=1.2em>b<space=-4.0em><space=7>c");
  const auto& items = text.Items();
  // The order is a, space, b, space, space, c: neighbouring space tags stay separate items and are
  // not summed.
  ASSERT_EQ(items.size(), 6u);
  EXPECT_EQ(items[1].kind, Kind::Space);
  EXPECT_EQ(items[1].offset, (RichText::Length{1.2f, Unit::Em}));
  EXPECT_EQ(items[3].offset, (RichText::Length{-4.0f, Unit::Em}));
  EXPECT_EQ(items[4].offset, (RichText::Length{7, Unit::Pixels}));
  EXPECT_EQ(text.PlainText(), U"abc");
}

TEST(RichTextParse, ClosingTagsReturnToTheValueBeforeTheirOpening) {
  const RichText text = RichText::Parse(
      "<size=50%>a<size=200%>b</size>c</size>d"
      "<rotate=30>e<rotate=-90>f</rotate>g</rotate>h"
      "<cspace=1em>i</cspace>j<line-height=80%>k</line-height>l");
  std::vector<RichText::Style> styles;
  for (const RichText::Item& item : text.Items()) styles.push_back(item.style);
  // Twelve letters give twelve items: these style tags leave no item of their own, so an index
  // here is the letter's position.
  ASSERT_EQ(styles.size(), 12u);
  // Nested sizes replace each other and do not multiply: b, in 200% inside 50%, has 2.0 and not
  // 1.0. The closing tags then bring back 0.5 for c and 1.0 for d.
  const float sizes[] = {0.5f, 2.0f, 0.5f, 1.0f};
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(styles[i].size.value, sizes[i]) << i;
  const float rotations[] = {30, -90, 30, 0};
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(styles[4 + i].rotation, rotations[i]) << i;
  EXPECT_EQ(styles[8].cspace, (RichText::Length{1, Unit::Em}));
  EXPECT_EQ(styles[9].cspace, RichText::Length{});
  EXPECT_TRUE(styles[10].lineHeight.has_value());
  EXPECT_FALSE(styles[11].lineHeight.has_value());
}

TEST(RichTextParse, LineFeedsBreakLinesAndCarryTheStyle) {
  const RichText text = RichText::Parse("<line-height=80%>シ\r\n<line-height=100%><space=1.2em>ャ\nリ");
  const auto& items = text.Items();
  // The items are シ, break, space, ャ, break, リ; the carriage return leaves nothing. The first
  // break has 80% because the 100% tag comes after it.
  ASSERT_EQ(items.size(), 6u);
  EXPECT_EQ(items[1].kind, Kind::LineBreak);
  EXPECT_EQ(items[1].style.lineHeight, (RichText::Length{80, Unit::Percent}));
  EXPECT_EQ(items[2].kind, Kind::Space);
  EXPECT_EQ(items[3].style.lineHeight, (RichText::Length{100, Unit::Percent}));
  EXPECT_EQ(text.PlainText(), U"シ\nャ\nリ");
}

class RichTextLiteral : public testing::TestWithParam<const char*> {};

TEST_P(RichTextLiteral, UnknownOrMalformedTagsAreShownAsText) {
  const std::string markup = GetParam();
  const RichText text = RichText::Parse(markup);
  // Widening byte by byte gives the right text only because the cases are pure ASCII; one with
  // other characters would have to be decoded first.
  EXPECT_EQ(text.PlainText(), std::u32string(markup.begin(), markup.end()));
  for (const RichText::Item& item : text.Items()) {
    EXPECT_EQ(item.kind, Kind::Glyph);
    EXPECT_EQ(item.style, RichText::Style{});
  }
}

INSTANTIATE_TEST_SUITE_P(EachFault, RichTextLiteral,
                         testing::Values("<b>bold</b>", "<sprite=1>", "<size=>x", "<size=abc>x",
                                         "<size=50%%>x", "<size=-5>x", "<size=0>x", "<size=2em>x",
                                         "<size=50% >x", "<size = 50%>x", "<rotate=90%>x", "<cspace=10%>x",
                                         "<space=5%>x", "<space>x", "</space>x", "<size=inf>x", "<size=nan>x",
                                         "<size=1e3>x", "</size=3>x", "a < b", "a<b", "<>", "<<size=50%"));

TEST(RichTextParse, TagInterruptedByLineFeedIsText) {
  const RichText text = RichText::Parse("a<size=50%\n>b");
  EXPECT_EQ(text.PlainText(), U"a<size=50%\n>b");
  EXPECT_FLOAT_EQ(text.Items().back().style.size.value, 1.0f);
}

TEST(RichTextParse, LiteralBracketBeforeARealTag) {
  const RichText text = RichText::Parse("<<size=50%>x");
  // Only the first bracket stays as text; the second still opens a tag. Without the closing
  // bracket, as in the last of the literal cases, both remain text.
  EXPECT_EQ(text.PlainText(), U"<x");
  EXPECT_FLOAT_EQ(text.Items()[0].style.size.value, 1.0f);
  EXPECT_FLOAT_EQ(text.Items()[1].style.size.value, 0.5f);
}

TEST(RichTextParse, Utf8DecodingKeepsTextAfterBadBytes) {
  EXPECT_EQ(RichText::Parse("サーモン").PlainText(), U"サーモン");
  struct Bad {
    std::string bytes;
    std::u32string text;
  };
  // One U+FFFD stands for each rejected byte, so the three surrogate bytes give three. The strings
  // are split before b, c and d because a hex escape takes in every hex digit that follows it, and
  // those letters are hex digits.
  const Bad cases[] = {
      {std::string("a\xFF") + "b", U"a\uFFFDb"},
      {std::string("\xC0\xAF") + "c", U"\uFFFD\uFFFDc"},            // overlong '/'
      {std::string("\xED\xA0\x80") + "d", U"\uFFFD\uFFFD\uFFFDd"},  // surrogate
      {"e\xE3\x82", U"e\uFFFD\uFFFD"},                              // cut short
  };
  for (const Bad& c : cases) EXPECT_EQ(RichText::Parse(c.bytes).PlainText(), c.text);
  EXPECT_EQ(RichText::Parse("\xF0\x9F\x8D\xA3").PlainText(), U"\U0001F363");
}

}  // namespace
}  // namespace engine
