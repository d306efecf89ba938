/*
 * Checks how a sushi row is read and above all how its Japanese name becomes text for vertical
 * display. The name meant for breaking is split into columns at its line breaks, and within a
 * column each character gets a line of its own, with tags around the characters that need other
 * spacing or a turn. The remaining tests cover the fallback to the plain name, the other cells,
 * and a table that stops at a bad row.
 */
#include <gtest/gtest.h>

#include "TableFixture.h"
#include "engine/Log.h"
#include "game/data/SushiData.h"
#include "support/LogGuard.h"

namespace {

using Lines = std::vector<std::string>;

// Fills a valid row around the two names. Neither may hold a comma, as that would shift the cells
// after it; a line break in the second is written as a backslash and an n.
SushiDataCell ReadRow(const std::string& nameJp, const std::string& nameJpR) {
  SushiDataCell cell;
  cell.ReadString("3,Ebi," + nameJp + "," + nameJpR + ",Shrimp,Gunkan,2,7,BlackPoint,R1,200,desc");
  return cell;
}

// Goes in front of every small kana, whatever stands above it.
const std::string kSmall = "<line-height=100%><space=1.2em>";

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
// PrintTo lets a failure show the Japanese input instead of the raw bytes of the struct.
struct VerticalCase {
  const char* name;
  std::string nameJpR;
  Lines expected;
  friend void PrintTo(const VerticalCase& c, std::ostream* os) { *os << c.nameJpR; }
};

class VerticalName : public testing::TestWithParam<VerticalCase> {};

TEST_P(VerticalName, OneTaggedCharacterPerLine) {
  const VerticalCase& c = GetParam();
  // The plain name is a lone x, which would show up in the result if the second name were ignored.
  EXPECT_EQ(ReadRow("x", c.nameJpR).name_jp_v, c.expected);
}

// A large character followed by a small ya/yu/yo, as two lines of the column.
std::string Ya(const std::string& large, const std::string& small) {
  // The line height goes on the line above, because that is the gap to be narrowed, while the
  // small kana carries only its own prefix.
  return "<line-height=80%>" + large + "\n" + kSmall + small;
}

// A small kana changes two lines: its own and the one above, which gets 80% before a small ya, yu
// or yo and 70% before a small tsu. When two follow each other, the first carries both the height
// for the second and its own prefix. With nothing above it in its column there is no line to
// change, even if another column comes before. The long vowel mark is turned by 90 degrees to run
// down the column.
INSTANTIATE_TEST_SUITE_P(
    SushiDataCell, VerticalName,
    testing::Values(
        VerticalCase{"SmallYaPullsTheCharacterAbove", "シャリ", {Ya("シ", "ャ") + "\nリ"}},
        VerticalCase{"HiraganaYaYuYo",
                     "きゃきゅきょ",
                     {Ya("き", "ゃ") + "\n" + Ya("き", "ゅ") + "\n" + Ya("き", "ょ")}},
        VerticalCase{"KatakanaYaYuYo",
                     "キャキュキョ",
                     {Ya("キ", "ャ") + "\n" + Ya("キ", "ュ") + "\n" + Ya("キ", "ョ")}},
        VerticalCase{"SmallTsuUsesSeventyPercent", "かっぱ", {"<line-height=70%>か\n" + kSmall + "っ\nぱ"}},
        VerticalCase{"TwoSmallKanaInARow",
                     "キャッチ",
                     {"<line-height=80%>キ\n<line-height=70%>" + kSmall + "ャ\n" + kSmall + "ッ\nチ"}},
        VerticalCase{"SmallKanaFirstGetsOnlyItsOwnPrefix", "っと", {kSmall + "っ\nと"}},
        VerticalCase{"LongVowelMarkTurns", "サーモン", {"サ\n<space=-4.0em><rotate=-90>ー</rotate>\nモ\nン"}},
        VerticalCase{"LongVowelAfterSmallKana",
                     "チュー",
                     {Ya("チ", "ュ") + "\n<space=-4.0em><rotate=-90>ー</rotate>"}},
        VerticalCase{"LettersDigitsAndLargeKana", "A1あヤ", {"A\n1\nあ\nヤ"}},
        VerticalCase{"EachLineIsAColumn", "マグ\\nロ", {"マ\nグ", "ロ"}},
        VerticalCase{"SmallKanaOpeningASecondLineLeavesTheFirstAlone", "き\\nゃ", {"き", kSmall + "ゃ"}},
        VerticalCase{"ThreeColumns", "あ\\nい\\nう", {"あ", "い", "う"}}),
    [](const testing::TestParamInfo<VerticalCase>& info) { return std::string(info.param.name); });

// The fallback fills name_jp_r itself, so the vertical form is built from the plain name without
// any column break.
TEST(SushiDataCell, EmptyBrokenNameIsThePlainName) {
  SushiDataCell cell = ReadRow("まぐろ", "");
  EXPECT_EQ(cell.name_jp_r, "まぐろ");
  EXPECT_EQ(cell.name_jp_v, (Lines{"ま\nぐ\nろ"}));
}

// The cell holds two characters, a backslash and an n, which become one line feed.
TEST(SushiDataCell, BackslashNBecomesALineFeed) {
  SushiDataCell cell = ReadRow("マグロ", "マグ\\nロ");
  EXPECT_EQ(cell.name_jp, "マグロ");
  EXPECT_EQ(cell.name_jp_r, "マグ\nロ");
}

// An empty name still gives one column with an empty text, so the list of columns is not empty.
TEST(SushiDataCell, NoNameAtAllGivesOneEmptyColumn) { EXPECT_EQ(ReadRow("", "").name_jp_v, (Lines{""})); }

TEST(SushiDataCell, ReadsEveryColumnAndIgnoresExtraCells) {
  SushiDataCell cell;
  // The dish cell holds the number 3 instead of a name and is read as the member with that value.
  // The thirteenth cell is ignored, whereas a missing one would be an error.
  cell.ReadString("12,Kappa,かっぱまき,かっぱ\\nまき,Cucumber Roll,Kappa,1,9,3,SR1,-5, 細巻き ,extra");
  EXPECT_EQ(cell.id, 12);
  EXPECT_EQ(cell.GetKey(), SushiData::SushiType::Kappa);
  EXPECT_EQ(cell.name_en, "Cucumber Roll");
  EXPECT_EQ(cell.layout, SushiData::LayoutType::Kappa);
  EXPECT_EQ(cell.texture, 1);
  EXPECT_EQ(cell.menu, 9);
  EXPECT_EQ(cell.dish, SushiData::DishType::BlackPoint);
  EXPECT_EQ(cell.appear_rate, SushiData::AppearRate::SR1);
  EXPECT_EQ(cell.score, -5);
  EXPECT_EQ(cell.description, " 細巻き ");  // text cells are not trimmed
  EXPECT_EQ(cell.name_jp_v.size(), 2u);
}

TEST(SushiData, BrokenRowStopsTheTableAndKeepsEarlierRows) {
  engine::Runtime rt;
  engine::LogCapture log;
  testing_support::ExpectLogError("SushiData: tables/bad.csv line 4: \"Salmon\" is no member of SushiType");
  auto& table = table_test::LoadTable<SushiData>(rt,
                                                 std::string(table_test::kHeader) +
                                                     "1,Maguro,まぐろ,,Tuna,Normal,0,1,BlueLine,N1,100,d\n"
                                                     "2,Salmon,さけ,,Salmon,Normal,1,2,BlueLine,N1,100,d\n"
                                                     "3,Ebi,えび,,Shrimp,Normal,2,3,BlueLine,N1,100,d\n",
                                                 "tables/bad.csv");
  EXPECT_FALSE(table.IsComplete());
  EXPECT_EQ(table.Count(), 1);
  EXPECT_EQ(table.GetData(SushiData::SushiType::Maguro).name_en, "Tuna");
  EXPECT_FALSE(table.HasData(SushiData::SushiType::Ebi));
  EXPECT_FALSE(log.Contains("ReadDone"));
}

}  // namespace
