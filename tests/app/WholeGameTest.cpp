// The whole game from its boot, played by the automatic player through the input path: three plays from
// the map, each map's first frame as the player reads it, the saved records and the analytics lines
// checked in the data folder and read again by a second launch.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "content/Content.h"
#include "engine/Analytics.h"
#include "engine/PrefStore.h"
#include "engine/ads/AdPanel.h"
#include "engine/ads/AdService.h"
#include "engine/anim/StateMachine.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/ScrollList.h"
#include "game/collection/CollectionDetail.h"
#include "game/collection/CollectionManager.h"
#include "game/core/GlobalParam.h"
#include "game/core/PlayerMisc.h"
#include "game/data/QuestData.h"
#include "game/data/StageData.h"
#include "game/data/StageDataCell.h"
#include "game/map/MainMap.h"
#include "game/map/MapButton.h"
#include "game/play/ControlSequence.h"
#include "game/play/MenuManager.h"
#include "game/play/MyScore.h"
#include "game/units/UnitSushi.h"
#include "support/TempFolder.h"

namespace {

constexpr float kFrame = 1.0f / 60;
using Stage = StageDataTypes::StageType;

class DataFolder : public test_support::TempFolder {
 public:
  std::vector<std::string> AnalyticsLines() const {
    std::vector<std::string> lines;
    std::ifstream in(Dir() / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

/// What one play went through, as seen from outside between frames.
struct PlaySeen {
  std::vector<std::string> states;  // the play's states in order, each once per visit
  int questId = 0;                  // 0: started from the map button
  int scoreAtResult = -1;
  bool rewardOffered = false;  // the reward menu was open
  bool rewardedVideo = false;
  bool interstitial = false;
  bool Visited(const std::string& s) const {
    return std::find(states.begin(), states.end(), s) != states.end();
  }
};

/// What the visit of the collection showed, in the order it happened.
struct CollectionSeen {
  bool opened = false;
  bool openedAtTop = false;  // the first frame stood at the top end
  bool reachedFarEnd = false;
  bool backAtTop = false;  // the top end again, after the far end
  std::string detailOf;    // the kind whose detail was open
  bool detailClosed = false;
  bool backOnMap = false;
  int playsBefore = -1;  // finished plays when it opened
};

/// One launch of the game from the boot on the folder's progress, as the app sets it up.
class Launch {
 public:
  explicit Launch(const DataFolder& folder) {
    engine::AdSettings ads;
    EXPECT_EQ(ads.ApplyFlag("latency=0.05,rewarded_seconds=1,interstitial_seconds=1"), std::nullopt);
    rt.Service<engine::AdService>().Configure(ads);
    rt.SetPrefStore(engine::OpenPrefStore(folder.Path()));
    rt.Service<engine::Analytics>().SetFile(folder.Path() + "/analytics.jsonl");
    content::RegisterContent(rt);
    rt.scenes.LoadImmediately("Boot");
  }

  MainMap* Map() {
    for (int i = 0; i < rt.scenes.SceneCount(); ++i)
      for (engine::SceneObject* root : rt.scenes.GetSceneAt(i)->RootObjects())
        if (auto* map = root->GetComponentInChildren<MainMap>()) return map;
    return nullptr;
  }
  int FinishedPlays() { return static_cast<int>(rt.Service<engine::Analytics>().Events().size()); }

  /// Lets the player play until `plays` plays have finished and the map is back; false if that takes more
  /// than `limit` seconds.
  bool PlayUntil(int plays, float limit) {
    for (long i = 0; i < static_cast<long>(limit * 60); ++i) {
      player.Step();
      rt.Step(kFrame);
      Observe();
      if (FinishedPlays() >= plays && !play_ && Map()) return true;
    }
    return false;
  }

  engine::Runtime rt;
  app::AutoPlayer player{rt};
  std::vector<PlaySeen> plays;
  CollectionSeen collection;
  int mapArrivals = 0;
  std::vector<std::string> firstMapFrameFaults;  // what the first drawn frame of each map showed wrong

 private:
  // The first frame of a map is drawn with every stage's plate as the player will read it: its name in
  // Japanese, or the lock, never the two over each other.
  void ObserveMapArrival() {
    MainMap* map = Map();
    const bool arrived = map && !onMap_;
    onMap_ = map != nullptr;
    if (!arrived) return;
    ++mapArrivals;
    StageData* stages = GlobalParam::stageData(rt);
    std::vector<MapButton*> buttons;
    for (int i = 0; i < rt.scenes.SceneCount(); ++i)
      for (engine::SceneObject* root : rt.scenes.GetSceneAt(i)->RootObjects())
        for (MapButton* button : root->GetComponentsInChildren<MapButton>(true)) buttons.push_back(button);
    for (MapButton* button : buttons) {
      std::shared_ptr<StageDataCell> stage = stages ? stages->GetCellFromName(button->stageName) : nullptr;
      engine::RichTextLabel* name = button->textImage.Get();
      engine::RichTextLabel* lock = button->hiddenText.Get();
      if (!stage || !name || !lock) continue;
      const std::string at = "arrival " + std::to_string(mapArrivals) + ", " + button->stageName + ": ";
      if (name->Enabled() == lock->Enabled())
        firstMapFrameFaults.push_back(at + (name->Enabled() ? "name and lock both shown" : "neither shown"));
      if (name->Enabled() && name->text != stage->name_jp)
        firstMapFrameFaults.push_back(at + "the name reads \"" + name->text + "\"");
    }
  }

  void ObserveCollection() {
    CollectionManager* manager = nullptr;
    for (int i = 0; i < rt.scenes.SceneCount() && !manager; ++i)
      for (engine::SceneObject* root : rt.scenes.GetSceneAt(i)->RootObjects())
        if ((manager = root->GetComponent<CollectionManager>())) break;
    CollectionSeen& seen = collection;
    if (!manager) {
      if (seen.opened && Map()) seen.backOnMap = true;
      return;
    }
    engine::ScrollList* list = manager->myScroller.Get();
    if (!list || list->NumberOfCells() == 0) return;  // the screen has not started yet
    const bool atTop = list->ScrollRange() > 0 && list->ScrollPosition() >= list->ScrollRange();
    if (!seen.opened) {
      seen.opened = true;
      seen.openedAtTop = atTop;
      seen.playsBefore = FinishedPlays();
    }
    if (list->ScrollPosition() <= 0) seen.reachedFarEnd = true;
    if (seen.reachedFarEnd && atTop) seen.backAtTop = true;
    CollectionDetail* detail = manager->detailFolder.Get();
    const bool detailOpen = detail && detail->Object().ActiveInHierarchy();
    if (detailOpen && detail->unitSushi && detail->unitSushi->sushiCell)
      seen.detailOf = detail->unitSushi->sushiCell->name_jp;
    if (!seen.detailOf.empty() && !detailOpen) seen.detailClosed = true;
  }

  void Observe() {
    ObserveCollection();
    ObserveMapArrival();
    if (!play_) {
      engine::SceneObject* obj = rt.Find("Sequence");
      if (!obj) return;
      play_ = obj->GetComponent<ControlSequence>();
      plays.emplace_back();
    }
    ControlSequence* play = play_.Get();
    if (!play) return;
    PlaySeen& seen = plays.back();
    if (play->questCell) seen.questId = play->questCell->id;
    const std::string state(play->GetComponent<engine::StateMachine>()->CurrentStateInfo().name);
    if (seen.states.empty() || seen.states.back() != state) seen.states.push_back(state);
    if (state == "Result" && seen.scoreAtResult < 0) seen.scoreAtResult = play->score->score;
    if (play->menuArray[static_cast<int>(ControlSequence::MenuType::Reward)]->Object().ActiveSelf())
      seen.rewardOffered = true;
    for (const engine::AdPanel& panel : rt.Service<engine::AdService>().Panels()) {
      if (panel.kind == engine::AdPanelKind::RewardedVideo) seen.rewardedVideo = true;
      if (panel.kind == engine::AdPanelKind::Interstitial) seen.interstitial = true;
    }
  }

  engine::Ref<ControlSequence> play_;
  bool onMap_ = false;
};

int SavedQuests(engine::Runtime& rt) {
  int n = 0;
  for (const auto& [id, quest] : GlobalParam::questData(rt)->Rows())
    n += rt.Prefs().GetInt(quest->GetSaveKey()) != 0;
  return n;
}

TEST(WholeGameTest, ThreePlaysFromTheBootAndTheirRecordsOnTheNextLaunch) {
  DataFolder folder;
  std::vector<int> clearedAfter;
  int best = 0;
  {
    Launch game(folder);
    ASSERT_TRUE(game.PlayUntil(3, 3 * 120)) << "plays seen: " << game.plays.size();
    ASSERT_EQ(game.plays.size(), 3u);
    StageDataCell& tsukiji = GlobalParam::stageData(game.rt)->GetData(Stage::Tsukiji);

    for (std::size_t i = 0; i < game.plays.size(); ++i) {
      const PlaySeen& p = game.plays[i];
      SCOPED_TRACE("play " + std::to_string(i + 1));
      // Between frames: the reward check has always been passed on to the offer or to time over.
      const std::vector<std::string> start(p.states.begin(),
                                           p.states.begin() + std::min<std::size_t>(4, p.states.size()));
      EXPECT_EQ(start, (std::vector<std::string>{"Ready", "Go", "Game", i > 0 ? "Reward" : "Over"}));
      EXPECT_GT(p.scoreAtResult, 0) << "the player scored in the timed game";
      best = std::max(best, p.scoreAtResult);
      // The first play of the game's life offers no extra time; later ones do, and the video grants it.
      EXPECT_EQ(p.rewardOffered, i > 0);
      EXPECT_EQ(p.rewardedVideo, i > 0);
      EXPECT_EQ(p.Visited("ExtraGame"), i > 0);
      EXPECT_TRUE(p.Visited("Over"));
      EXPECT_TRUE(p.Visited("Result"));
      // The map comes in the frame the play leaves its last screen, or behind the interstitial.
      EXPECT_EQ(p.states.back(), p.interstitial ? "Interstitial" : p.Visited("Get") ? "Get" : "Result");
      EXPECT_EQ(p.interstitial, i == 2) << "an interstitial after the third play";
    }
    // The first play started from the map's only button, the next ones from the quest dialog.
    EXPECT_EQ(game.plays[0].questId, 0);
    EXPECT_EQ(game.plays[1].questId, 1);
    // The unlock is shown exactly for the plays that completed their quest.
    const int target1 = GlobalParam::questData(game.rt)->GetData(1).score;
    EXPECT_EQ(game.plays[1].Visited("Get"), game.plays[1].scoreAtResult >= target1);
    // From the boot, after each play and back from the collection.
    EXPECT_GE(game.mapArrivals, 4);
    EXPECT_EQ(game.firstMapFrameFaults, std::vector<std::string>{});
    EXPECT_FALSE(game.plays[0].Visited("Get"));

    EXPECT_EQ(tsukiji.playCount(game.rt.Prefs()), 3);
    EXPECT_EQ(game.rt.Prefs().GetInt(tsukiji.GetPlayerPrefKey(StageDataCell::KeyType::HiScore)), best);
    EXPECT_EQ(GlobalParam::playerMisc(game.rt)->interstitialCount, 0);
    for (const auto& e : game.rt.Service<engine::Analytics>().Events())
      clearedAfter.push_back(std::get<int>(e.values.at("Clear Quest")));
    ASSERT_EQ(clearedAfter.size(), 3u);
    EXPECT_EQ(clearedAfter[0], 0);
    EXPECT_EQ(clearedAfter.back(), SavedQuests(game.rt));
    EXPECT_TRUE(std::is_sorted(clearedAfter.begin(), clearedAfter.end()));

    // After the first unlock the player looks at the collection, and then plays on.
    const bool unlocked =
        std::any_of(game.plays.begin(), game.plays.end(), [](const PlaySeen& p) { return p.Visited("Get"); });
    const CollectionSeen& seen = game.collection;
    EXPECT_EQ(seen.opened, unlocked);
    if (unlocked) {
      EXPECT_EQ(game.player.CollectionVisit(), app::AutoPlayer::Visit::Done);
      EXPECT_LT(seen.playsBefore, 3) << "the visit comes between plays";
      EXPECT_TRUE(seen.openedAtTop);
      EXPECT_TRUE(seen.reachedFarEnd);
      EXPECT_TRUE(seen.backAtTop);
      EXPECT_FALSE(seen.detailOf.empty()) << "the detail of an owned kind opened";
      EXPECT_TRUE(seen.detailClosed);
      EXPECT_TRUE(seen.backOnMap);
    }
  }

  const std::vector<std::string> lines = folder.AnalyticsLines();
  ASSERT_EQ(lines.size(), 3u);
  for (std::size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(lines[i],
              R"({"event":"Play Data","values":{"Clear Quest":)" + std::to_string(clearedAfter[i]) + "}}");

  // The next launch reads what the plays saved.
  Launch again(folder);
  for (int i = 0; i < 60 * 10 && !again.Map(); ++i) again.rt.Step(kFrame);
  again.rt.Step(kFrame);
  ASSERT_TRUE(again.Map());
  StageDataCell& tsukiji = GlobalParam::stageData(again.rt)->GetData(Stage::Tsukiji);
  EXPECT_EQ(tsukiji.playCount(again.rt.Prefs()), 3);
  EXPECT_EQ(again.rt.Prefs().GetInt(tsukiji.GetPlayerPrefKey(StageDataCell::KeyType::HiScore)), best);
  EXPECT_EQ(GlobalParam::questData(again.rt)->GetClearNumber(), clearedAfter.back());
  EXPECT_EQ(GlobalParam::stageData(again.rt)->GetTotalPlayCount(), 3);
}

}  // namespace
