/*
 * Tests the table base through a small fish table. A table reads the text in fileData during a
 * frame, passes over two header lines, hands each further line to the ReadString of a row and
 * files the row under its GetKey. A row that cannot be read ends the load with an error that names
 * table, file and line, while the rows before it stay in the table. Load sets up such a table and
 * steps one frame, so the table it returns has already been read.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/core/Runtime.h"
#include "game/data/CSVData.h"
#include "support/LogGuard.h"

namespace {

// The members count from 0, and a cell may give either the name or the number: Shake and 1 mean
// the same.
ENGINE_ENUM(Fish, Maguro, Shake, Ebi)

struct FishRow : CSVDataCell<Fish> {
  int id = 0;
  Fish type = Fish::Maguro;
  int count = 0;
  float weight = 0;
  std::string name;
  void ReadString(const std::string& line) override {
    auto cells = Split(line);
    // Must come before the cells are used, since the indexes below go up to 4; a shorter line is
    // reported instead of read past its end.
    RequireCells(cells, 5);
    id = GetIntType(cells[0]);
    type = GetType<Fish>(cells[1]);
    count = GetIntType(cells[2]);
    weight = GetFloatType(cells[3]);
    name = cells[4];
  }
  // The key is the type and not the id, so two rows with different ids can still collide.
  Fish GetKey() const override { return type; }
};

struct FishTable : CSVData<Fish, FishRow> {};

class CSVDataTest : public ::testing::Test {
 protected:
  FishTable& Load(const std::string& text) {
    auto& table = rt.CreateObject("table").AddComponent<FishTable>();
    // The text is attached after the component is added and before the Step, which is when the
    // table reads it.
    table.fileData = std::make_shared<engine::TextAsset>(engine::TextAsset{"tables/fish.csv", text});
    rt.Step(1.0f / 60);
    return table;
  }
  engine::Runtime rt;
  engine::LogCapture log;
};

const std::string kHeader = "id,type,count,weight,name\n#,,,,\n";

TEST_F(CSVDataTest, ReadsRowsInKeyOrderAndLogsTheCount) {
  auto& t = Load(kHeader + "0,Ebi,3,0.5,えび\n1,Maguro,1,2,まぐろ\n");
  EXPECT_TRUE(log.Contains("FishTable: ReadDone,2"));
  // Rows keep the order of the text: Ebi comes first although Maguro is the lower member.
  EXPECT_EQ(t.Rows()[0].first, Fish::Ebi);
  EXPECT_EQ(t.GetData(Fish::Maguro).name, "まぐろ");
  EXPECT_FLOAT_EQ(t.GetData(Fish::Ebi).weight, 0.5f);
  EXPECT_EQ(t.Find(Fish::Maguro).get(), &t.GetData(Fish::Maguro)) << "the shared row itself";
  EXPECT_EQ(t.Find(Fish::Shake), nullptr);
  // Find answers a missing key with null, but GetData throws, and the message is checked as well
  // as the type.
  try {
    t.GetData(Fish::Shake);
    ADD_FAILURE() << "a missing key gives no row";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "FishTable: no row for the key Shake");
  }
}

TEST_F(CSVDataTest, HeaderOnlyGivesAnEmptyTable) {
  auto& t = Load(kHeader);
  EXPECT_EQ(t.Count(), 0);
  EXPECT_TRUE(log.Contains("FishTable: ReadDone,0"));
}

TEST_F(CSVDataTest, DuplicateKeyKeepsTheFirstPlaceAndTheSecondRow) {
  auto& t = Load(kHeader + "0,Ebi,1,,a\n1,Shake,1,,b\n2,Ebi,9,,c\n");
  EXPECT_TRUE(log.Contains("FishTable: ReadDone,2"));
  // The third row has the key of the first: it replaces the content, so count is 9, but keeps the
  // first position, and the total stays at two.
  EXPECT_EQ(t.Rows()[0].first, Fish::Ebi);
  EXPECT_EQ(t.GetData(Fish::Ebi).count, 9);
}

TEST_F(CSVDataTest, LineEndingsReadTheSame) {
  // Line feed without a final line end, carriage return with line feed, and carriage return alone.
  // A single line end at the close adds no row, and no stray character may stick to the last cell.
  for (std::string text : {"id\n#\n0,Ebi,1,,a\n1,Shake,2,,b", "id\r\n#\r\n0,Ebi,1,,a\r\n1,Shake,2,,b\r\n",
                           "id\r#\r0,Ebi,1,,a\r1,Shake,2,,b\r"}) {
    engine::Runtime fresh;
    auto& t = fresh.CreateObject("t").AddComponent<FishTable>();
    t.fileData = std::make_shared<engine::TextAsset>(engine::TextAsset{"x.csv", text});
    fresh.Step(1.0f / 60);
    EXPECT_EQ(t.Count(), 2);
    EXPECT_EQ(t.GetData(Fish::Shake).name, "b");
  }
}

TEST_F(CSVDataTest, CellParsers) {
  // A leading plus is accepted in all three kinds of cell: +2 is Ebi, +7 is 7 and +0.5 is 0.5. The
  // comma at the end of the first row opens an empty fifth cell, so that row is complete.
  auto& t = Load(kHeader + "0,1, 5 ,-2.25,\n1,,+7,,x\n2,+2,-3,+0.5,y\n");
  EXPECT_EQ(t.GetData(Fish::Shake).count, 5) << "enumeration by number; integer with spaces";
  EXPECT_FLOAT_EQ(t.GetData(Fish::Shake).weight, -2.25f);
  EXPECT_EQ(t.GetData(Fish::Shake).name, "");
  EXPECT_EQ(t.GetData(Fish::Maguro).count, 7) << "an empty enumeration cell is member 0";
  EXPECT_FLOAT_EQ(t.GetData(Fish::Maguro).weight, 0);
  EXPECT_EQ(t.GetData(Fish::Ebi).count, -3) << "one sign";
  EXPECT_FLOAT_EQ(t.GetData(Fish::Ebi).weight, 0.5f);
}

TEST_F(CSVDataTest, BadRowStopsTheLoadNamingTableFileLineAndReason) {
  struct Case {
    std::string row;
    std::string reason;
  } cases[] = {
      {"2,Ebi,1", "line 5: expected 5 cells, found 3"},
      {"2,Ebi,x1,,a", "line 5: cell \"x1\" is not a whole number"},
      {"2,Ebi,1,1.5.2,a", "line 5: cell \"1.5.2\" is not a number"},
      {"2,ebi,1,,a", "line 5: \"ebi\" is no member of Fish"},
      {"2,7,1,,a", "line 5: \"7\" is no member of Fish"},
      {"2, 1 ,1,,a", "line 5: \" 1 \" is no member of Fish"},
      {"2,1 ,1,,a", "line 5: \"1 \" is no member of Fish"},
      {"2,Ebi,+-5,,a", "line 5: cell \"+-5\" is not a whole number"},
      {"2,Ebi,-+5,,a", "line 5: cell \"-+5\" is not a whole number"},
      {"2,Ebi,1,+-2.5,a", "line 5: cell \"+-2.5\" is not a number"},
      {"", "line 5: expected 5 cells, found 1"},
  };
  for (auto& c : cases) {
    testing_support::ExpectLogError("FishTable: tables/fish.csv " + c.reason);
    engine::Runtime fresh;
    engine::LogCapture lines;
    auto& t = fresh.CreateObject("t").AddComponent<FishTable>();
    t.fileData = std::make_shared<engine::TextAsset>(engine::TextAsset{
        "tables/fish.csv", kHeader + "0,Maguro,1,,a\n1,Shake,1,,b\n" + c.row + "\n0,Ebi,1,,c\n"});
    fresh.Step(1.0f / 60);
    EXPECT_EQ(t.Count(), 2) << c.row;
    EXPECT_FALSE(t.IsComplete());
    EXPECT_FALSE(lines.Contains("ReadDone"));
  }
}

TEST_F(CSVDataTest, TrailingBlankLineFailsAfterEveryRealRow) {
  testing_support::ExpectLogError("line 4: expected 5 cells, found 1");
  auto& t = Load(kHeader + "0,Ebi,1,,a\n\n");
  EXPECT_EQ(t.Count(), 1);
}

TEST_F(CSVDataTest, MissingAssetIsOneLineNamingItsPath) {
  // Two errors are expected: one from asking for the asset, and one from the table when it finds
  // no text.
  testing_support::ExpectLogError("Missing asset file:");
  testing_support::ExpectLogError("FishTable: the table has no text to read");
  auto& t = rt.CreateObject("table").AddComponent<FishTable>();
  t.fileData = engine::Assets::Text("tables/none.csv");
  rt.Step(1.0f / 60);
  EXPECT_EQ(t.Count(), 0);
}

}  // namespace
