// The tables that ship with the game: they read cleanly in the data scene and make a playable chain.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "content/Content.h"
#include "engine/Log.h"
#include "game/core/GlobalParam.h"
#include "game/data/ComboData.h"
#include "game/data/QuestData.h"
#include "game/data/StageData.h"
#include "game/data/SushiData.h"

namespace {

using SushiType = SushiData::SushiType;
using StageType = StageData::StageType;
using AppearRate = SushiData::AppearRate;

// Loads the real Data scene for every test. The log capture is declared before the runtime, so it
// is listening before the runtime is built and is destroyed after it, and no message from loading
// is missed.
class ShippedTables : public testing::Test {
 protected:
  void SetUp() override {
    content::RegisterContent(rt);
    rt.scenes.LoadImmediately("Data");
    // One frame runs after the load and before the tables are looked up.
    rt.Step(1.0f / 60);
    sushi = GlobalParam::sushiData(rt);
    stage = GlobalParam::stageData(rt);
    combo = GlobalParam::comboData(rt);
    quest = GlobalParam::questData(rt);
    // The pointers are checked on their own first. A failed ASSERT leaves SetUp, so the next line
    // never calls through a null table.
    ASSERT_TRUE(sushi && stage && combo && quest);
    ASSERT_TRUE(sushi->IsComplete() && stage->IsComplete() && combo->IsComplete() && quest->IsComplete());
  }
  engine::LogCapture log;
  engine::Runtime rt;
  SushiData* sushi = nullptr;
  StageData* stage = nullptr;
  ComboData* combo = nullptr;
  QuestData* quest = nullptr;
};

// The number after ReadDone is the count of rows read, so adding a row to a shipped table means
// changing it here.
TEST_F(ShippedTables, TheDataSceneReadsAllFour) {
  for (const char* line :
       {"SushiData: ReadDone,12", "StageData: ReadDone,3", "ComboData: ReadDone,4", "QuestData: ReadDone,10"})
    EXPECT_TRUE(log.Contains(line)) << line;
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(ShippedTables, EveryKindHasARowAPictureAndAComboRow) {
  // Collects the picture numbers used by each layout. Two layouts may both use picture 0, but
  // within one layout a second use fails. At the end the highest number must be one less than the
  // count: 0, 1, 3 gives 3 where 2 is expected, which shows the gap.
  std::map<SushiData::LayoutType, std::set<int>> textures;
  for (SushiType kind : engine::Enum<SushiType>::Members()) {
    SCOPED_TRACE(engine::Enum<SushiType>::Name(kind));
    ASSERT_TRUE(sushi->HasData(kind));
    const SushiDataCell& row = sushi->GetData(kind);
    EXPECT_FALSE(row.name_jp.empty());
    EXPECT_FALSE(row.name_en.empty());
    EXPECT_FALSE(row.description.empty());
    EXPECT_GE(row.name_jp_v.size(), 1u);
    EXPECT_LE(row.name_jp_v.size(), 3u);  // the collection shows three columns at most
    // None is a valid rarity with a combo row of its own, but no kind may carry it.
    EXPECT_NE(row.appear_rate, AppearRate::None);
    EXPECT_TRUE(combo->HasData(row.appear_rate));
    EXPECT_TRUE(textures[row.layout].insert(row.texture).second) << "picture used twice";
  }
  // Pictures of each layout are numbered 0, 1, 2 ... without gaps.
  for (const auto& [layout, used] : textures) EXPECT_EQ(*used.rbegin(), static_cast<int>(used.size()) - 1);
}

TEST_F(ShippedTables, ComboScoresRiseWithPiecesAndRarity) {
  // Ordered from the lowest rarity to the highest, because each entry is compared with the one
  // before it.
  const AppearRate rates[] = {AppearRate::None, AppearRate::N1, AppearRate::R1, AppearRate::SR1};
  // Two pieces are compared with one, which scores 0, so the smallest combo must already give
  // points. Going up to 8 passes the last fixed column, 6 pieces, and so also proves that the
  // amount for each further piece is above 0.
  for (int pieces = 2; pieces <= 8; ++pieces)
    for (int r = 0; r < 4; ++r) {
      SCOPED_TRACE(testing::Message() << engine::Enum<AppearRate>::Name(rates[r]) << " x" << pieces);
      EXPECT_GT(combo->GetScore(rates[r], pieces), combo->GetScore(rates[r], pieces - 1));
      // The lowest rarity has nothing below it to be compared with.
      if (r > 0) {
        EXPECT_GT(combo->GetScore(rates[r], pieces), combo->GetScore(rates[r - 1], pieces));
      }
    }
}

TEST_F(ShippedTables, StagesArePlayable) {
  for (StageType type : engine::Enum<StageType>::Members()) {
    SCOPED_TRACE(engine::Enum<StageType>::Name(type));
    ASSERT_TRUE(stage->HasData(type));
    const StageDataCell& row = stage->GetData(type);
    // Compares addresses. The search returns the first row with that scene, so this fails if two
    // stages share one.
    EXPECT_EQ(stage->GetCellFromName(row.scene).get(), &row);
    // The clock counts down, so the events must lie in falling order strictly between the start
    // and 0.
    EXPECT_GT(row.game_time, row.event_time1);
    EXPECT_GT(row.event_time1, row.event_time2);
    EXPECT_GT(row.event_time2, row.event_time3);
    EXPECT_GT(row.event_time3, 0);
    EXPECT_GT(row.ex_game_time, 0);
    // One lane must run at 0 and the other at 180 degrees, in either order. Whole turns are taken
    // off first, so 540 would count as 180.
    EXPECT_EQ(std::set<int>({row.lane_rotate1 % 360, row.lane_rotate2 % 360}), std::set<int>({0, 180}));
    EXPECT_GT(row.lane_speed1, 0);
    EXPECT_GT(row.lane_speed2, 0);
    // Together with the next two checks this keeps both heights strictly between 0 and 1, with the
    // first lane above the second.
    EXPECT_GT(row.lane_height1, row.lane_height2);
    EXPECT_LT(row.lane_height1, 1);
    EXPECT_GT(row.lane_height2, 0);
    // A set drops duplicates, so four entries mean four different kinds.
    EXPECT_EQ(std::set<SushiType>({row.normal1, row.normal2, row.rare1, row.superrare1}).size(), 4u);
    EXPECT_EQ(sushi->GetData(row.normal1).appear_rate, AppearRate::N1);
    EXPECT_EQ(sushi->GetData(row.normal2).appear_rate, AppearRate::N1);
    EXPECT_EQ(sushi->GetData(row.rare1).appear_rate, AppearRate::R1);
    EXPECT_EQ(sushi->GetData(row.superrare1).appear_rate, AppearRate::SR1);
  }
  EXPECT_NE(stage->GetCellFromName("Stage01"), nullptr);
}

// Played in table order, every quest is offered on a stage already open, its target rises, and in the end
// every kind and every stage is the player's.
TEST_F(ShippedTables, TheQuestChainOpensEverything) {
  // A stage that no quest unlocks is open from the start, and only the stage of Stage01 may be
  // one.
  std::set<StageType> open;
  for (StageType type : engine::Enum<StageType>::Members())
    if (!quest->GetQuest(type)) open.insert(type);
  EXPECT_EQ(open, std::set<StageType>({stage->GetCellFromName("Stage01")->type}));

  const StageDataCell& first = *stage->GetCellFromName("Stage01");
  // Kinds that no quest gives are owned from the start. They must be exactly the four that the
  // first stage serves, or it would serve a kind the player lacks or leave one that can never be
  // earned.
  std::set<SushiType> owned;
  for (SushiType kind : engine::Enum<SushiType>::Members())
    if (!quest->GetQuest(kind)) owned.insert(kind);
  EXPECT_EQ(owned, std::set<SushiType>({first.normal1, first.normal2, first.rare1, first.superrare1}));

  // Starts at 0, so the first target must be above 0 and each later one above the target before
  // it.
  int lastTarget = 0;
  for (const auto& [id, q] : quest->Rows()) {
    SCOPED_TRACE(id);
    // Checked before this quest's own reward is added, so a quest cannot be played on the stage
    // that it unlocks itself.
    EXPECT_TRUE(open.count(q->stage)) << "offered on a locked stage";
    EXPECT_GT(q->score, lastTarget);
    lastTarget = q->score;
    // The insert reports false for something already held, so each reward must be new.
    if (q->type == QuestData::QuestType::Stage)
      EXPECT_TRUE(open.insert(q->get_stage).second) << "stage opened twice";
    else
      EXPECT_TRUE(owned.insert(q->get_sushi).second) << "kind granted twice";
  }
  // The sets hold no duplicates, so reaching the size of the enumeration means that every member
  // is in them.
  EXPECT_EQ(static_cast<int>(open.size()), engine::Enum<StageType>::Count());
  EXPECT_EQ(static_cast<int>(owned.size()), engine::Enum<SushiType>::Count());
}

}  // namespace
