/*
 * Checks how points turn into text and reach the running total: digit grouping, the chain
 * multiplier, finding labels by their place in a list, the label's count-up and the popups of a
 * unit. The first tests need at most a bare runtime, while those under ScoreText use the play
 * fixture and share its score, its label and its misc object. There a unit's CreateScore puts a
 * popup below misc, and the popup's points show up in the score and on the label once enough time
 * has been stepped. Settings that the code picks up during a step are therefore written before
 * that step.
 */
#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string>

#include "engine/ui/RichTextLabel.h"
#include "game/play/TextAddScore.h"
#include "game/play/TextCombo.h"
#include "support/PlayFixture.h"

namespace {

using play_test::PlayFixture;
using Kind = SushiDataTypes::SushiType;

TEST(TextBase, FormatN0GroupsThousandsWithCommas) {
  struct Case {
    long long n;
    const char* text;
  };
  // 999 and 1000 lie on either side of the first comma. LLONG_MIN has no positive counterpart in
  // long long, so a formatter that simply negates its input would overflow on it.
  for (const Case& c :
       {Case{0, "0"}, Case{7, "7"}, Case{999, "999"}, Case{1000, "1,000"}, Case{12345, "12,345"},
        Case{100000, "100,000"}, Case{1234567, "1,234,567"}, Case{-1234, "-1,234"},
        Case{INT_MAX, "2,147,483,647"}, Case{LLONG_MIN, "-9,223,372,036,854,775,808"}})
    EXPECT_EQ(TextBase::FormatN0(c.n), c.text) << c.n;
}

TEST(MyScore, ChainMultipliesUpToTenTimes) {
  engine::Runtime rt;
  MyScore& score = rt.CreateObject("Score").AddComponent<MyScore>();
  struct Case {
    int chain, result;
  };
  // The factor is the chain itself up to ten: a chain of 2 gives 200, while 12 gives 1000 and not
  // 1200. A chain of 0 gives no points at all.
  for (const Case& c : {Case{0, 0}, Case{1, 100}, Case{2, 200}, Case{10, 1000}, Case{12, 1000}}) {
    score.combo = c.chain;
    EXPECT_EQ(score.MultiCombo(100), c.result) << c.chain;
  }
  score.score = 500;
  score.Reset();
  EXPECT_EQ(score.score, 0);
  EXPECT_EQ(score.combo, 12) << "the chain is left alone";
  // Points of an edited table stop at the integer limit instead of wrapping round.
  score.combo = 3;
  // Three times the largest int does not fit an int, so the result has to be held at the limit.
  EXPECT_EQ(score.MultiCombo(std::numeric_limits<int>::max()), std::numeric_limits<int>::max());
}

TEST(ControlSequence, TextAccessorsFollowTheTextTypes) {
  engine::Runtime rt;
  engine::SceneObject& obj = rt.CreateObject("Sequence");
  ControlSequence& sequence = obj.AddComponent<ControlSequence>();
  // With textArray still empty, the accessor has to answer null and not index past the end.
  EXPECT_EQ(sequence.scoreText(), nullptr);
  std::vector<TextBase*> texts;
  for (const char* name : {"Score", "Time", "Quest", "ScoreTitle"})
    texts.push_back(&rt.CreateObject(name, &obj).AddComponent<TextBase>());
  // The accessors go by position, so the order of the names above is what ties each label to its
  // accessor.
  sequence.textArray.assign(texts.begin(), texts.end());
  EXPECT_EQ(sequence.scoreText(), texts[0]);
  EXPECT_EQ(sequence.timeText(), texts[1]);
  EXPECT_EQ(sequence.questText(), texts[2]);
  EXPECT_EQ(sequence.scoreTitleText(), texts[3]);
}

using ScoreText = PlayFixture;

TEST_F(ScoreText, JapaneseTextReplacesTheScenesTextOnlyInJapanese) {
  for (auto lang : {engine::SystemLanguage::Japanese, engine::SystemLanguage::English}) {
    GlobalParam::debugData(rt)->changeLang = lang;
    engine::SceneObject& obj = rt.CreateObject("Label");
    obj.AddComponent<engine::RichTextLabel>().text = "Time";
    engine::SceneObject& inner = rt.CreateObject("Inner", &obj);
    inner.AddComponent<engine::RichTextLabel>();
    TextBase& text = obj.AddComponent<TextBase>();
    text.jpText = "のこり";
    // The text is chosen during this step, so the language and jpText have to be in place before
    // it.
    Step();
    const std::string expected = lang == engine::SystemLanguage::Japanese ? "のこり" : "Time";
    EXPECT_EQ(text.text(), expected);
    if (lang == engine::SystemLanguage::Japanese) {
      EXPECT_EQ(engine::GetLabelText(inner), expected) << "every label of the object";
    }
  }
}

TEST_F(ScoreText, LabelShowsTheScoreWithSeparatorsAndP) {
  Step();
  EXPECT_EQ(scoreLabel->text(), "0p");
  scoreLabel->SetScore(1234567);
  EXPECT_EQ(scoreLabel->text(), "1,234,567p");
  EXPECT_EQ(scoreLabel->preScore(), 1234567);
}

TEST_F(ScoreText, CountUpIsHalfwayAtHalfProgressAndExactOnLeaving) {
  Step();
  scoreLabel->SetScore(100);
  score->score = 300;
  scoreLabel->AnimStart();
  Step();  // enters the count-up
  EXPECT_EQ(scoreLabel->text(), "100p");
  // The label runs from 100 to 300, so half the time shows 100 + 0.5 * 200 = 200.
  RunSeconds(0.25f);  // half of the half-second count-up
  EXPECT_EQ(scoreLabel->text(), "200p");
  // More points arrive at 60 %: the state is left (showing 300) and counts on to the new total.
  Step(3);
  // Eighteen of the thirty frames have passed: 100 + 0.6 * 200 = 220. preScore follows the number
  // on show, not the target.
  EXPECT_EQ(scoreLabel->preScore(), 220);
  score->score = 700;
  scoreLabel->AnimStart();
  Step();
  EXPECT_EQ(scoreLabel->text(), "300p");
  // The second run starts from the 300 left on the label, so its middle is 300 + 0.5 * 400 = 500.
  RunSeconds(0.25f);
  EXPECT_EQ(scoreLabel->text(), "500p");
  RunSeconds(0.5f);
  EXPECT_EQ(scoreLabel->text(), "700p");
}

TEST_F(ScoreText, PopupsGrowWithThePiecesOfTheirUnit) {
  struct Case {
    int pieces;
    float scale;
  };
  // The chain stays at 2 through all passes, so only unit.combo, the number of pieces, can change
  // the size.
  score->combo = 2;
  // The scale is 1 + 0.2 per piece, held at 2: three pieces give 1.6, and eight would give 2.6 but
  // stop at 2.
  for (const Case& c : {Case{1, 1.2f}, Case{3, 1.6f}, Case{5, 2}, Case{8, 2}}) {
    SCOPED_TRACE(c.pieces);
    UnitSushi& unit = MakeLaneUnit(Kind::Saba, {0, 1});
    unit.combo = c.pieces;
    unit.CreateScore(10);
    unit.CreateCombo();
    // Popups of earlier passes may still be below misc, so the newest one is taken from the back.
    EXPECT_NEAR(ChildrenWith<TextAddScore>(misc->Object()).back()->Object().transform.LocalScale().x, c.scale,
                1e-5);
    ASSERT_TRUE(unit.textCombo);
    EXPECT_NEAR(unit.textCombo->Object().transform.LocalScale().x, c.scale, 1e-5);
  }
}

TEST_F(ScoreText, ComboSuffixInBothLanguages) {
  UnitSushi& unit = MakeLaneUnit(Kind::Saba, {0, 1});
  score->combo = 3;
  unit.CreateCombo();
  EXPECT_EQ(unit.textCombo->text(), "3<size=72%>COMBO</size>");
  GlobalParam::debugData(rt)->changeLang = engine::SystemLanguage::Japanese;
  score->combo = 12;
  // No step lies between the language change and this call, so CreateCombo itself has to read the
  // language and the chain anew.
  unit.CreateCombo();
  EXPECT_EQ(unit.textCombo->text(),
            "12<size=72%><cspace=-0.4em>\u3053<space=-0.9em>\u3093<space=-0.4em>\u307c</cspace></size>");
}

TEST_F(ScoreText, EndInstantlyMultipliesTheShownAndAddedPoints) {
  GlobalParam::debugData(rt)->gameSpeed = MyDebug::GameSpeed::EndInstantly;
  UnitSushi& unit = MakeLaneUnit(Kind::Saba, {0, 1});
  unit.CreateScore(40);
  TextAddScore& popup = *ChildrenWith<TextAddScore>(misc->Object()).back();
  // This game speed multiplies the points by 1000, and the popup already carries the multiplied
  // amount: 40 becomes 40000.
  EXPECT_EQ(popup.add, 40000);
  EXPECT_EQ(popup.text(), "40,000p");
  RunSeconds(2.5f);
  EXPECT_EQ(score->score, 40000);
  EXPECT_EQ(scoreLabel->text(), "40,000p");
}

TEST_F(ScoreText, PointsAtTheIntegerLimitSaturateTheScore) {
  GlobalParam::debugData(rt)->gameSpeed = MyDebug::GameSpeed::EndInstantly;
  // Two sums can overflow here: the multiplied points in the popup, and their addition to a score
  // that is only five below the limit. Both have to stop at the limit.
  score->score = std::numeric_limits<int>::max() - 5;
  MakeLaneUnit(Kind::Saba, {0, 1}).CreateScore(std::numeric_limits<int>::max());
  EXPECT_EQ(ChildrenWith<TextAddScore>(misc->Object()).back()->add, std::numeric_limits<int>::max());
  RunSeconds(2.5f);
  EXPECT_EQ(score->score, std::numeric_limits<int>::max());
}

}  // namespace
