/*
 * Checks the quest table: which quest comes next, when a quest counts as complete, what it
 * unlocks, and its texts in Japanese and English. Completion is not kept in the row but as a flag
 * in the runtime's preferences, under a key made from the quest id, so the tests can set it from
 * outside or through CheckComplete. The table tests load a short chain from a string; the text
 * tests parse single rows but load the data scene, since the language is taken from the debug
 * component there.
 */
#include <gtest/gtest.h>

#include "TableFixture.h"
#include "content/Content.h"
#include "engine/Log.h"
#include "game/core/GlobalParam.h"
#include "game/core/MyDebug.h"
#include "game/data/QuestData.h"
#include "support/LogGuard.h"

namespace {

using QuestType = QuestData::QuestType;
using SushiType = SushiData::SushiType;
using StageType = StageData::StageType;

// Quest 3 grants Ebi a second time and quest 4 opens Hokkaido a second time, to show first-match searches.
const std::string kChain = std::string(table_test::kHeader) +
                           "1,Menu,3000,Tsukiji,Ebi,\n"
                           "2,Stage,6000,Tsukiji,,Hokkaido\n"
                           "3,Menu,9000,Hokkaido,Ebi,\n"
                           "4,Stage,12000,Hokkaido,,Hokkaido\n";

// The runtime is declared first because members are built in that order and loading the table
// needs it. Every test gets a new pair, so completion flags do not carry over.
class QuestDataTest : public testing::Test {
 protected:
  engine::Runtime rt;
  QuestData& table = table_test::LoadTable<QuestData>(rt, kChain);
};

// Quests 1 and 3 are complete at the end. The next quest is still 2, the first gap, while the
// clear number is 2 because it counts every complete quest and not just the unbroken run from the
// start.
TEST_F(QuestDataTest, NextQuestIsTheFirstIncompleteInTableOrder) {
  EXPECT_EQ(table.GetNextQuest()->id, 1);
  EXPECT_EQ(table.GetClearNumber(), 0);
  rt.Prefs().SetInt("Quest3", 1);  // a later quest complete before its turn
  table.GetData(1).CheckComplete(rt.Prefs(), 3000);
  EXPECT_EQ(table.GetNextQuest()->id, 2);
  EXPECT_EQ(table.GetClearNumber(), 2);
}

// The target itself is enough: 5999 fails and 6000 completes. A failed check writes nothing, so
// the key stays absent, and a later score of 0 does not take the completion back.
TEST_F(QuestDataTest, CompletionNeedsTheTargetAndIsNeverUndone) {
  QuestDataCell& quest = table.GetData(2);
  quest.CheckComplete(rt.Prefs(), 5999);
  EXPECT_FALSE(quest.isComplete(rt.Prefs()));
  EXPECT_FALSE(rt.Prefs().HasKey("Quest2"));
  quest.CheckComplete(rt.Prefs(), 6000);
  EXPECT_TRUE(quest.isComplete(rt.Prefs()));
  EXPECT_EQ(rt.Prefs().GetInt("Quest2"), 1);
  quest.CheckComplete(rt.Prefs(), 0);
  EXPECT_TRUE(quest.isComplete(rt.Prefs()));
}

// Completing a quest stores 1, but reading only asks whether the value differs from 0, so even -7
// counts.
TEST_F(QuestDataTest, AnyNonZeroFlagIsComplete) {
  rt.Prefs().SetInt(table.GetData(4).GetSaveKey(), -7);
  EXPECT_TRUE(table.GetData(4).isComplete(rt.Prefs()));
  EXPECT_EQ(table.GetData(4).GetSaveKey(), "Quest4");
}

// With nothing left to do there is no next quest, so callers of GetNextQuest have to expect null.
TEST_F(QuestDataTest, ClearAllCompletesEveryQuest) {
  table.ClearAll();
  EXPECT_EQ(table.GetNextQuest(), nullptr);
  EXPECT_EQ(table.GetClearNumber(), 4);
}

TEST_F(QuestDataTest, GetQuestFindsTheFirstMatchOfItsType) {
  // Quest 3 gives Ebi as well, but quest 1 comes earlier in the table. In the same way quest 2 is
  // found for Hokkaido before quest 4.
  EXPECT_EQ(table.GetQuest(SushiType::Ebi)->id, 1);
  EXPECT_EQ(table.GetQuest(StageType::Hokkaido)->id, 2);
  // Empty get_sushi reads as Maguro and empty get_stage as Tsukiji, but only the quest's own type counts.
  EXPECT_EQ(table.GetQuest(SushiType::Maguro), nullptr);
  EXPECT_EQ(table.GetQuest(StageType::Tsukiji), nullptr);
}

// Loading a table selects no quest; the pointer stays null until something sets it.
TEST_F(QuestDataTest, CurrentQuestStartsEmpty) { EXPECT_EQ(table.currentQuest, nullptr); }

TEST(QuestData, BrokenRowStopsTheTableAndKeepsEarlierRows) {
  engine::Runtime rt;
  engine::LogCapture log;
  testing_support::ExpectLogError("QuestData: tables/bad.csv line 4: \"Shop\" is no member of QuestType");
  auto& table = table_test::LoadTable<QuestData>(rt,
                                                 std::string(table_test::kHeader) +
                                                     "1,Menu,3000,Tsukiji,Ebi,\n"
                                                     "2,Shop,6000,Tsukiji,,Hokkaido\n"
                                                     "3,Menu,9000,Hokkaido,Uni,\n",
                                                 "tables/bad.csv");
  EXPECT_FALSE(table.IsComplete());
  EXPECT_EQ(table.Count(), 1);
  EXPECT_EQ(table.GetNextQuest()->id, 1);
  EXPECT_FALSE(log.Contains("ReadDone"));
}

// Texts follow the language asked for (the debug component's at each call), so one row answers in both.
class QuestTextTest : public testing::Test {
 protected:
  // The content has to be registered before the Data scene can be loaded by name, and that scene
  // brings the debug component. Speak uses it without a check, so a missing one must stop the test
  // here.
  void SetUp() override {
    content::RegisterContent(rt);
    rt.scenes.LoadImmediately("Data");
    ASSERT_NE(GlobalParam::debugData(rt), nullptr);
  }
  void Speak(engine::SystemLanguage lang) { GlobalParam::debugData(rt)->changeLang = lang; }
  // Asked anew at each use, so a call to Speak takes effect on the very next text.
  bool Jp() { return MyDebug::IsJapanese(rt); }
  // Parses a single row without a table around it, which is enough because the texts depend only
  // on the row, the language flag and, for the result, the preferences.
  static QuestDataCell Quest(const std::string& line) {
    QuestDataCell quest;
    quest.ReadString(line);
    return quest;
  }
  engine::Runtime rt;
};

// The description depends on the quest type and the score text on the target. English shows the
// bare number, 30,000p, while Japanese wraps it in words that mean a score of at least that many
// points.
TEST_F(QuestTextTest, TextsInBothLanguages) {
  QuestDataCell menu = Quest("7,Menu,30000,Okinawa,Inari,");
  QuestDataCell stage = Quest("8,Stage,1234567,Tsukiji,,Okinawa");
  struct Texts {
    engine::SystemLanguage lang;
    const char* title;
    const char* menuScore;
    const char* stageScore;
    const char* menuDescription;
    const char* stageDescription;
  };
  const Texts texts[] = {
      {engine::SystemLanguage::Japanese, "お題", "スコア30,000p以上で", "スコア1,234,567p以上で",
       "新しい寿司をゲット！", "新しいステージを解放！"},
      {engine::SystemLanguage::English, "TARGET SCORE", "30,000p", "1,234,567p", "GET NEW SUSHI!",
       "UNLOCK NEW STAGE!"},
  };
  for (const Texts& t : texts) {
    SCOPED_TRACE(engine::Enum<engine::SystemLanguage>::Name(t.lang));
    Speak(t.lang);
    EXPECT_EQ(menu.GetTitleText(Jp()), t.title);
    EXPECT_EQ(menu.GetScoreText(Jp()), t.menuScore);
    EXPECT_EQ(stage.GetScoreText(Jp()), t.stageScore);
    EXPECT_EQ(menu.GetDescriptionText(Jp()), t.menuDescription);
    EXPECT_EQ(stage.GetDescriptionText(Jp()), t.stageDescription);
  }
}

// Groups of three are counted from the right: 999 has no comma, 1000 has one and the largest int
// has three. The minus sign belongs to no group, so -12345 gives -12,345p.
TEST_F(QuestTextTest, ScoreTextGroupsThousands) {
  Speak(engine::SystemLanguage::English);
  const std::pair<int, const char*> cases[] = {{0, "0p"},
                                               {999, "999p"},
                                               {1000, "1,000p"},
                                               {100000, "100,000p"},
                                               {-12345, "-12,345p"},
                                               {2147483647, "2,147,483,647p"}};
  for (auto [score, text] : cases) {
    QuestDataCell quest;
    quest.score = score;
    EXPECT_EQ(quest.GetScoreText(Jp()), text);
  }
}

// No score is passed in. The text follows the saved flag alone, so it reads as failed until
// CheckComplete has stored a success, and changing the language afterwards changes only the
// wording.
TEST_F(QuestTextTest, ResultTextFollowsTheSavedFlag) {
  QuestDataCell quest = Quest("5,Menu,100,Tsukiji,Uni,");
  Speak(engine::SystemLanguage::Japanese);
  EXPECT_EQ(quest.GetResultText(Jp(), rt.Prefs()), "しっぱい…");
  Speak(engine::SystemLanguage::English);
  EXPECT_EQ(quest.GetResultText(Jp(), rt.Prefs()), "QUEST FAILED...");
  quest.CheckComplete(rt.Prefs(), 100);
  EXPECT_EQ(quest.GetResultText(Jp(), rt.Prefs()), "QUEST SUCCEED!");
  Speak(engine::SystemLanguage::Japanese);
  EXPECT_EQ(quest.GetResultText(Jp(), rt.Prefs()), "くりあ！");
}

// Unknown as the debug language hands the choice to the device. A Japanese device gives Japanese
// and a French one falls back to English.
TEST_F(QuestTextTest, UndeterminedLanguageFollowsTheDevice) {
  QuestDataCell quest = Quest("1,Menu,100,Tsukiji,Uni,");
  Speak(engine::SystemLanguage::Unknown);
  rt.app.systemLanguage = engine::SystemLanguage::Japanese;
  EXPECT_EQ(quest.GetTitleText(Jp()), "お題");
  rt.app.systemLanguage = engine::SystemLanguage::French;
  EXPECT_EQ(quest.GetTitleText(Jp()), "TARGET SCORE");
}

}  // namespace
