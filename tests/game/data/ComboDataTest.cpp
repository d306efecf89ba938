/*
 * Checks how ComboData turns a rarity and a piece count into points, and what is left of a table
 * after a bad row. Every test loads a small CSV text through LoadTable into a runtime of its own
 * and then asks the returned table, so no state passes between tests.
 */
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>

#include "TableFixture.h"
#include "engine/Log.h"
#include "game/data/ComboData.h"
#include "support/LogGuard.h"

namespace {

using AppearRate = SushiData::AppearRate;

// The five cells after the rarity are the points for 2 to 6 pieces and the last cell is added for
// each piece above 6. For N1, 7 pieces give 600 + 150 = 750 and 10 give 600 + 4 * 150 = 1200. R1
// adds 0, so it stays at 3000 even for 40. Counts below 2, negative ones included, give 0.
TEST(ComboData, ScoreByPieceCount) {
  engine::Runtime rt;
  auto& table = table_test::LoadTable<ComboData>(rt, std::string(table_test::kHeader) +
                                                         "1,N1,100,300,450,500,600,150\n"
                                                         "2,R1,200,600,1200,2000,3000,0\n");
  struct Case {
    AppearRate rate;
    int combo;
    int score;
  };
  const Case cases[] = {
      {AppearRate::N1, -1, 0},    {AppearRate::N1, 0, 0},    {AppearRate::N1, 1, 0},
      {AppearRate::N1, 2, 100},   {AppearRate::N1, 3, 300},  {AppearRate::N1, 4, 450},
      {AppearRate::N1, 5, 500},   {AppearRate::N1, 6, 600},  {AppearRate::N1, 7, 750},
      {AppearRate::N1, 10, 1200}, {AppearRate::R1, 6, 3000}, {AppearRate::R1, 40, 3000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << engine::Enum<AppearRate>::Name(c.rate) << " x" << c.combo);
    EXPECT_EQ(table.GetScore(c.rate, c.combo), c.score);
  }
}

// Seven pieces give 2000000000 + 100000000 = 2100000000, which still fits an int. Eight would give
// 2200000000, above INT_MAX (2147483647), so the result stops there.
TEST(ComboData, HugeUnitsSaturateInsteadOfWrapping) {
  engine::Runtime rt;
  auto& table = table_test::LoadTable<ComboData>(
      rt, std::string(table_test::kHeader) + "1,SR1,1,2,3,4,2000000000,100000000\n");
  EXPECT_EQ(table.GetScore(AppearRate::SR1, 7), 2100000000);
  EXPECT_EQ(table.GetScore(AppearRate::SR1, 8), INT_MAX);
}

TEST(ComboData, ARarityWithoutARowFailsEvenForOnePiece) {
  engine::Runtime rt;
  auto& table = table_test::LoadTable<ComboData>(rt, std::string(table_test::kHeader) + "1,N1,1,2,3,4,5,6\n");
  EXPECT_THROW(table.GetScore(AppearRate::SR1, 1), std::out_of_range);
  EXPECT_THROW(table.GetScore(AppearRate::SR1, 3), std::out_of_range);
}

TEST(ComboData, BrokenRowStopsTheTableAndKeepsEarlierRows) {
  engine::Runtime rt;
  engine::LogCapture log;
  testing_support::ExpectLogError("ComboData: tables/bad.csv line 4: expected 8 cells, found 7");
  auto& table = table_test::LoadTable<ComboData>(rt,
                                                 std::string(table_test::kHeader) +
                                                     "1,N1,100,300,600,1000,1500,500\n"
                                                     "2,R1,200,600,1200,2000,3000\n"
                                                     "3,SR1,500,1500,3000,5000,7500,2500\n",
                                                 "tables/bad.csv");
  EXPECT_FALSE(table.IsComplete());
  EXPECT_EQ(table.GetScore(AppearRate::N1, 2), 100);
  EXPECT_FALSE(table.HasData(AppearRate::SR1));
  EXPECT_FALSE(log.Contains("ReadDone"));
}

}  // namespace
