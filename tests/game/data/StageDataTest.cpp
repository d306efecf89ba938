/*
 * Checks the stage table: how a row is read, how play counts and best scores are kept, and how
 * stages are found by type or scene name. A row holds only the fixed data of a stage. Its records
 * live in the runtime's preferences under keys made from the row id, so the record tests need just
 * a cell with an id, while the tests of totals and searches load a whole table.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "TableFixture.h"
#include "engine/Log.h"
#include "game/data/StageData.h"
#include "support/LogGuard.h"

namespace {

using StageType = StageData::StageType;

// Builds a complete row of 20 cells with its line feed. Only the id, scene and type vary; the
// other cells are the same for every stage, even the names and the music.
std::string Row(int id, const std::string& scene, const std::string& type) {
  return std::to_string(id) + "," + scene + "," + type +
         ",築地,Tsukiji,Maguro,Tamago,Ebi,Anago,60,50,40,20,10,0,180,1.8,1.5,0.62,0.42\n";
}

// The cell between Uni and 50 is empty, so game_time reads as 0. It still takes up its column: the
// following 50, 40 and 20 remain the three event times.
TEST(StageDataCell, ReadsEveryColumnAndEmptyCellsGiveZero) {
  StageDataCell cell;
  cell.ReadString(
      "2,Stage02,Hokkaido,北海道,Hokkaido,Shake,Saba,Ikura,Uni,,50,40,20,10,0,180,2.2,1.8,0.62,0.42");
  EXPECT_EQ(cell.id, 2);
  EXPECT_EQ(cell.scene, "Stage02");
  EXPECT_EQ(cell.GetKey(), StageType::Hokkaido);
  EXPECT_EQ(cell.name_jp, "北海道");
  EXPECT_EQ(cell.bgm, ControlSound::BGMType::Hokkaido);
  EXPECT_EQ(cell.normal1, SushiData::SushiType::Shake);
  EXPECT_EQ(cell.normal2, SushiData::SushiType::Saba);
  EXPECT_EQ(cell.rare1, SushiData::SushiType::Ikura);
  EXPECT_EQ(cell.superrare1, SushiData::SushiType::Uni);
  EXPECT_EQ(cell.game_time, 0);
  EXPECT_EQ(cell.event_time3, 20);
  EXPECT_EQ(cell.lane_rotate2, 180);
  EXPECT_FLOAT_EQ(cell.lane_speed1, 2.2f);
  EXPECT_FLOAT_EQ(cell.lane_height2, 0.42f);
}

// The key is built from the id, not from the scene or type, so giving a stage another id in the
// table separates it from its saved records.
TEST(StageDataCell, RecordKeysFollowTheId) {
  StageDataCell cell;
  cell.id = 12;
  EXPECT_EQ(cell.GetPlayerPrefKey(StageDataCell::KeyType::PlayCount), "PlayCount12");
  EXPECT_EQ(cell.GetPlayerPrefKey(StageDataCell::KeyType::HiScore), "HiScore12");
}

// The stored count has 64 bits and may pass the int range, while playCount returns an int and
// stops at its maximum. 2147483647 is stored as 2147483648 after one more play but still shown as
// 2147483647. At INT64_MAX the stored value stays put instead of wrapping. Negative counts are not
// corrected: -5 becomes -4.
TEST(StageDataCell, PlayCountsAtTheLimitsSaturate) {
  engine::Runtime rt;
  StageDataCell cell;
  cell.id = 1;
  constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();
  struct Case {
    std::int64_t stored, counted;
    int shown;
  };
  for (const Case& c : {Case{kIntMax, kIntMax + 1, std::numeric_limits<int>::max()},
                        Case{99999999999, 100000000000, std::numeric_limits<int>::max()},
                        Case{INT64_MAX, INT64_MAX, std::numeric_limits<int>::max()}, Case{-5, -4, -4}}) {
    SCOPED_TRACE(c.stored);
    rt.Prefs().SetInt("PlayCount1", c.stored);
    cell.UpdateHiScore(rt.Prefs(), 10);
    EXPECT_EQ(rt.Prefs().GetInt("PlayCount1"), c.counted);
    EXPECT_EQ(cell.playCount(rt.Prefs()), c.shown);
  }
}

// The result says whether the play set a new best. Matching the old one does not, so the second
// 1200 gives false and 1201 gives true. The play count rises by one either way.
TEST(StageDataCell, EveryPlayCountsAndOnlyABetterScoreIsKept) {
  engine::Runtime rt;
  StageDataCell cell;
  cell.id = 1;
  EXPECT_EQ(cell.playCount(rt.Prefs()), 0);
  struct Play {
    int score;
    bool best;
    int hiScore;
  };
  const Play plays[] = {{1200, true, 1200}, {800, false, 1200}, {1200, false, 1200}, {1201, true, 1201}};
  int count = 0;
  for (const Play& p : plays) {
    SCOPED_TRACE(p.score);
    EXPECT_EQ(cell.UpdateHiScore(rt.Prefs(), p.score), p.best);
    EXPECT_EQ(rt.Prefs().GetInt("HiScore1"), p.hiScore);
    // The expected count is raised inside this check and used again by the next one, so the two
    // must stay in this order.
    EXPECT_EQ(rt.Prefs().GetInt("PlayCount1"), ++count);
    EXPECT_EQ(cell.playCount(rt.Prefs()), count);
  }
}

// A missing best score acts as 0 and 0 does not beat it, so no HiScore key is written, although
// the play itself is counted.
TEST(StageDataCell, ZeroOnAFreshStageIsNoBestButCounts) {
  engine::Runtime rt;
  StageDataCell cell;
  cell.id = 3;
  EXPECT_FALSE(cell.UpdateHiScore(rt.Prefs(), 0));
  EXPECT_EQ(rt.Prefs().GetInt("PlayCount3"), 1);
  EXPECT_FALSE(rt.Prefs().HasKey("HiScore3"));
}

// One play on Tsukiji and two on Okinawa give 3. The second Okinawa score is lower than the first
// and counts all the same.
TEST(StageData, TotalPlayCountAddsEveryStage) {
  engine::Runtime rt;
  auto& table =
      table_test::LoadTable<StageData>(rt, table_test::kHeader + Row(1, "Stage01", "Tsukiji") +
                                               Row(2, "Stage02", "Hokkaido") + Row(3, "Stage03", "Okinawa"));
  EXPECT_EQ(table.GetTotalPlayCount(), 0);
  table.GetData(StageType::Tsukiji).UpdateHiScore(rt.Prefs(), 10);
  table.GetData(StageType::Okinawa).UpdateHiScore(rt.Prefs(), 10);
  table.GetData(StageType::Okinawa).UpdateHiScore(rt.Prefs(), 5);
  EXPECT_EQ(table.GetTotalPlayCount(), 3);
}

// Two rows share a scene name and the earlier one, Hokkaido, is returned. Names must match in case
// as well, and an unknown scene gives null instead of throwing.
TEST(StageData, CellFromNameIsTheFirstRowWithThatScene) {
  engine::Runtime rt;
  auto& table =
      table_test::LoadTable<StageData>(rt, table_test::kHeader + Row(1, "Stage01", "Tsukiji") +
                                               Row(2, "Shared", "Hokkaido") + Row(3, "Shared", "Okinawa"));
  ASSERT_NE(table.GetCellFromName("Shared"), nullptr);
  EXPECT_EQ(table.GetCellFromName("Shared")->type, StageType::Hokkaido);
  EXPECT_EQ(table.GetCellFromName("Stage01")->type, StageType::Tsukiji);
  EXPECT_EQ(table.GetCellFromName("stage01"), nullptr);
  EXPECT_EQ(table.GetCellFromName("Collection"), nullptr);
}

TEST(StageData, BrokenRowStopsTheTableAndKeepsEarlierRows) {
  engine::Runtime rt;
  engine::LogCapture log;
  testing_support::ExpectLogError("StageData: tables/bad.csv line 4: cell \"fast\" is not a number");
  std::string bad = Row(2, "Stage02", "Hokkaido");
  // The first 1.8 in the row is lane_speed1. The row keeps its 20 cells, so it fails on the number
  // and not on the cell count.
  bad.replace(bad.find("1.8"), 3, "fast");
  auto& table = table_test::LoadTable<StageData>(
      rt, table_test::kHeader + Row(1, "Stage01", "Tsukiji") + bad + Row(3, "Stage03", "Okinawa"),
      "tables/bad.csv");
  EXPECT_FALSE(table.IsComplete());
  EXPECT_EQ(table.Count(), 1);
  EXPECT_TRUE(table.HasData(StageType::Tsukiji));
  EXPECT_FALSE(log.Contains("ReadDone"));
}

}  // namespace
