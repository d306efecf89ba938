// Whole runs: the lanes of a stage played by the automatic player through the input path.
#include <gtest/gtest.h>

#include <functional>

#include "app/AutoPlayer.h"
#include "app/Options.h"
#include "content/Content.h"
#include "content/GameMainScene.h"
#include "engine/core/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextLabel.h"
#include "game/data/StageDataCell.h"
#include "game/lanes/LaneFolder.h"
#include "game/lanes/LaneMain.h"
#include "game/lanes/LaneNext.h"
#include "game/play/ControlSequence.h"
#include "game/play/MyScore.h"
#include "game/play/TextAddScore.h"
#include "game/play/TextCombo.h"
#include "game/units/ActionSushi.h"
#include "game/units/UnitSushi.h"
#include "support/LogGuard.h"
#include "support/Shots.h"

namespace {

constexpr float kFrame = 1.0f / 60;

struct PlayRecord {
  int score = 0;
  int longestChain = 0;
  int chainBreaks = 0;  // a chain of at least one join that went back to 0
  int drops = 0;
  int wrongDrops = 0;
};

/// Looks at the play after every frame.
using Watch = std::function<void(ControlSequence&)>;

PlayRecord PlayStage(float wrongRate, uint64_t seed, const Watch& watch = nullptr) {
  engine::Runtime rt;
  rt.random.Seed(seed);
  content::RegisterContent(rt);
  EXPECT_TRUE(content::StartLanes(rt, "Stage01"));
  auto* play = rt.Find("Sequence")->GetComponent<ControlSequence>();
  app::AutoPlayer::Settings settings;
  settings.wrongRate = wrongRate;
  settings.seed = seed;
  app::AutoPlayer player(rt, settings);

  PlayRecord run;
  const int frames = play->stageCell->game_time * 60;
  int chain = 0;
  for (int i = 0; i < frames; ++i) {
    player.Step();
    rt.Step(kFrame);
    if (watch) watch(*play);
    const int now = play->score->combo;
    if (now == 0 && chain > 0) ++run.chainBreaks;
    chain = now;
    run.longestChain = std::max(run.longestChain, now);
  }
  // The last pop-ups land.
  for (int i = 0; i < 120; ++i) rt.Step(kFrame);
  run.score = play->score->score;
  run.drops = player.Drops();
  run.wrongDrops = player.WrongDrops();
  return run;
}

TEST(AutoPlayTest, PlaysAWholeStageTimeOnStage01AndScores) {
  const PlayRecord run = PlayStage(0, 7);
  EXPECT_GT(run.drops, 20);
  EXPECT_EQ(run.wrongDrops, 0);
  EXPECT_EQ(run.chainBreaks, 0) << "without wrong drops the chain never breaks";
  EXPECT_EQ(run.longestChain, run.drops) << "every drop joined";
  EXPECT_GT(run.score, 0);
}

TEST(AutoPlayTest, WrongDropsResetTheChain) {
  const PlayRecord run = PlayStage(0.3f, 11);
  EXPECT_GT(run.wrongDrops, 0);
  EXPECT_GT(run.chainBreaks, 0);
  EXPECT_LT(run.longestChain, run.drops - run.wrongDrops);
  EXPECT_GT(run.score, 0);
}

TEST(AutoPlayTest, EachNewFrontUnitOfTheHandStartsFromItsPlace) {
  // A rare unit handed over behind a full queue makes seven: the join after it deals no unit, and the new
  // front unit must not take over where the drag of the joined one ended.
  int fullQueues = 0, frontChanges = 0;
  float largestStep = 0;
  engine::Ref<engine::SceneObject> front, second;  // as the last frame left them
  glm::vec3 frontAt{0};
  int sincePromotion = 1000;
  bool wasOverFull = false;
  int shotIn = -1;
  PlayStage(0, 7, [&](ControlSequence& play) {
    LaneNext& hand = *play.laneFolder->laneNext;
    engine::SceneObject& queue = hand.Object();
    const bool overFull = queue.ChildCount() > hand.nextMax;
    fullQueues += overFull;
    engine::SceneObject* now = queue.ChildCount() > 0 ? queue.GetChild(0) : nullptr;
    if (now && now != front.Get() && now == second.Get()) {
      ++frontChanges;
      sincePromotion = 0;
      if (wasOverFull && shotIn < 0) shotIn = 4;
    }
    wasOverFull = overFull;
    if (shotIn > 0 && --shotIn == 0) test_support::SaveShot(play.Rt(), "hand-after-handover");
    // Until the player takes it, a unit that has just come to the front glides along the arc.
    if (now && now == front.Get() && ++sincePromotion <= 10 && !hand.IsNowTapFlag())
      largestStep = std::max(largestStep, glm::length(glm::vec2(now->transform.Position() - frontAt)));
    front = now;
    if (now) frontAt = now->transform.Position();
    second = queue.ChildCount() > 1 ? queue.GetChild(1) : nullptr;
  });
  EXPECT_GT(fullQueues, 0) << "a hand-over behind a full queue";
  EXPECT_GT(frontChanges, 20);
  EXPECT_LT(largestStep, 0.5f) << "a new front unit moved that far in a frame";
}

TEST(AutoPlayTest, EveryPieceOfAConveyorUnitFacesTheWayItsBeltRuns) {
  // Stage01's lower belt runs right to left: its pieces are mirrored, those joined on included, and so is
  // the grown piece of a unit from five pieces on.
  int piecesSeen = 0, bigUnitsRightToLeft = 0, wrongWay = 0;
  bool shot = false, wantShot = false;
  PlayStage(0, 7, [&](ControlSequence& play) {
    if (play.Rt().time.frameCount % 30 != 0) return;
    for (LaneMain* lane : play.laneFolder->Object().GetComponentsInChildren<LaneMain>()) {
      const float way = lane->endPos.x > lane->startPos.x ? 1.0f : -1.0f;
      for (UnitSushi* unit : lane->Object().GetComponentsInChildren<UnitSushi>()) {
        if (unit->Object().Parent() != &lane->Object()) continue;
        for (ActionSushi* piece : unit->Object().GetComponentsInChildren<ActionSushi>()) {
          if (piece->Object().Parent() != &unit->Object()) continue;
          ++piecesSeen;
          const glm::vec3 right = piece->GetTransform().Rotation() * glm::vec3(1, 0, 0);
          if (right.x * way <= 0) ++wrongWay;
        }
        if (way < 0 && unit->combo >= 5) ++bigUnitsRightToLeft;
        // The shrimp's tail shows the way a piece faces.
        wantShot = wantShot || (way < 0 && unit->combo >= 3 && unit->sushiCell &&
                                unit->sushiCell->type == SushiDataTypes::SushiType::Ebi);
      }
    }
    if (!shot && wantShot) {
      test_support::SaveShot(play.Rt(), "mirrored-pieces");
      shot = true;
    }
  });
  EXPECT_GT(piecesSeen, 100);
  EXPECT_GT(bigUnitsRightToLeft, 0);
  EXPECT_EQ(wrongWay, 0);
}

/// The pop-ups that stand by their units now (score pop-ups not yet flying, combo pop-ups), with the height
/// of a line of each in world units.
struct Standing {
  glm::vec3 at;
  float height;
};
std::vector<Standing> StandingPopUps(ControlSequence& play) {
  std::vector<Standing> out;
  for (engine::SceneObject* child : play.canvasMiscFolder->Object().Children()) {
    auto* score = child->GetComponent<TextAddScore>();
    auto* combo = child->GetComponent<TextCombo>();
    auto* label = child->GetComponent<engine::RichTextLabel>();
    auto* rect = child->GetComponent<engine::RectTransform>();
    const bool standing = (score && score->useSushiPos && score->unitSushi) || (combo && combo->unitSushi);
    if (!standing || !label || !rect || child->IsPendingDestroy()) continue;
    out.push_back({child->transform.Position(), label->fontSize * rect->WorldRect().height / rect->Size().y});
  }
  return out;
}

TEST(AutoPlayTest, ScorePopUpsOfALongChainStayReadable) {
  // Joins come faster than a pop-up floats: a new one goes above those still standing where it would be.
  int longestChain = 0, covered = 0, stacked = 0;
  bool shot = false;
  PlayStage(0, 7, [&](ControlSequence& play) {
    longestChain = std::max(longestChain, play.score->combo);
    const std::vector<Standing> popups = StandingPopUps(play);
    bool stackedNow = false;
    for (std::size_t i = 0; i < popups.size(); ++i)
      for (std::size_t j = i + 1; j < popups.size(); ++j) {
        const glm::vec3 d = popups[i].at - popups[j].at;
        if (std::abs(d.x) >= TextAddScore::kStackReach) continue;
        stackedNow = true;
        // A hair's overlap of the line boxes is no covering.
        if (std::abs(d.y) < 0.45f * (popups[i].height + popups[j].height)) ++covered;
      }
    stacked += stackedNow;
    bool flying = false;  // a flight crosses the others for a moment; the picture waits for a still one
    for (engine::SceneObject* child : play.canvasMiscFolder->Object().Children())
      if (auto* score = child->GetComponent<TextAddScore>()) flying = flying || !score->useSushiPos;
    if (!shot && stackedNow && !flying && popups.size() >= 4 && play.score->combo >= 40) {
      test_support::SaveShot(play.Rt(), "score-popups");
      shot = true;
    }
  });
  EXPECT_GE(longestChain, 40);
  EXPECT_GT(stacked, 0) << "pop-ups came over one another";
  EXPECT_EQ(covered, 0);
}

TEST(AutoPlayOptionsTest, LanesAndAutoplayFlags) {
  struct Case {
    std::vector<const char*> args;
    bool ok;
    std::string stage;
    bool autoplay;
    float wrong;
  } cases[] = {
      {{"sushi", "--lanes", "Stage01"}, true, "Stage01", false, 0},
      {{"sushi", "--autoplay"}, true, "", true, 0},
      {{"sushi", "--autoplay", "wrong=0.25", "--lanes", "Stage02"}, true, "Stage02", true, 0.25f},
      {{"sushi", "--autoplay", "--frames", "10"}, true, "", true, 0},
      {{"sushi", "--autoplay", "wrong=2"}, false, "", false, 0},
      {{"sushi", "--autoplay", "wrong=x"}, false, "", false, 0},
      {{"sushi", "--lanes"}, false, "", false, 0},
  };
  for (const Case& c : cases) {
    app::ParseResult r = app::ParseOptions(static_cast<int>(c.args.size()), c.args.data());
    EXPECT_EQ(!r.exitCode, c.ok) << c.args.back();
    if (!c.ok) continue;
    EXPECT_EQ(r.options.lanesStage, c.stage);
    EXPECT_EQ(r.options.autoplay, c.autoplay);
    EXPECT_FLOAT_EQ(r.options.autoplayWrong, c.wrong);
  }
}

TEST(AutoPlayOptionsTest, LanesOfANameThatIsNoStageSceneFail) {
  engine::Runtime rt;
  content::RegisterContent(rt);
  testing_support::ExpectLogError("No stage scene \"Map\"");
  EXPECT_FALSE(content::StartLanes(rt, "Map"));
}

}  // namespace
