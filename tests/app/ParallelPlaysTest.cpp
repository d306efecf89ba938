// Plays of the shipped game in runtimes of their own on parallel threads, as a balance simulator runs them:
// each play goes exactly as the same play alone.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "app/AutoPlayer.h"
#include "content/Content.h"
#include "engine/Analytics.h"
#include "engine/ads/AdService.h"
#include "engine/anim/StateMachine.h"
#include "engine/core/Runtime.h"
#include "game/core/GlobalParam.h"
#include "game/data/StageData.h"
#include "game/map/MainMap.h"
#include "game/play/ControlSequence.h"
#include "game/play/MyScore.h"

namespace {

constexpr float kFrame = 1.0f / 60;

/// What a play from the boot did: its states in order, its score at the result and the frame the map came
/// back in (0 when it did not within the limit).
struct PlayRecord {
  // A state appears once for each stretch of frames spent in it, so the list shows the course of
  // the play and not its length.
  std::vector<std::string> states;
  // Stays at -1 when the play never reaches its result, which sets it apart from a score of 0.
  int score = -1;
  long mapFrame = 0;
  int playCount = 0;
  // Compares every field, so two plays count as the same only if even the frame of the map's
  // return agrees.
  friend bool operator==(const PlayRecord&, const PlayRecord&) = default;
};

bool MapShown(engine::Runtime& rt) {
  for (int i = 0; i < rt.scenes.SceneCount(); ++i)
    for (engine::SceneObject* root : rt.scenes.GetSceneAt(i)->RootObjects())
      if (root->GetComponentInChildren<MainMap>()) return true;
  return false;
}

// Builds a runtime and a player of its own on each call and returns the record by value, which
// lets several threads call it at once.
PlayRecord PlayFromTheBoot(uint64_t seed) {
  PlayRecord record;
  engine::Runtime rt;
  engine::AdSettings ads;
  // A refused setting returns the untouched record. Its mapFrame of 0 then fails the caller's
  // first assertion. The short ad times keep the play within the frame limit.
  if (ads.ApplyFlag("latency=0.05,rewarded_seconds=1,interstitial_seconds=1")) return record;
  rt.Service<engine::AdService>().Configure(ads);
  content::RegisterContent(rt);
  rt.scenes.LoadImmediately("Boot");
  app::AutoPlayer::Settings settings;
  settings.seed = seed;
  settings.wrongRate = 0.1f;
  app::AutoPlayer player(rt, settings);
  // The reference turns empty when the play's object is destroyed; the end condition below depends
  // on that.
  engine::Ref<ControlSequence> play;
  for (long frame = 1; frame < 120 * 60; ++frame) {
    // The player acts before the frame is stepped, so its input belongs to that same frame.
    player.Step();
    rt.Step(kFrame);
    if (!play)
      if (engine::SceneObject* obj = rt.Find("Sequence")) play = obj->GetComponent<ControlSequence>();
    if (ControlSequence* p = play.Get()) {
      std::string state(p->GetComponent<engine::StateMachine>()->CurrentStateInfo().name);
      // Only a change of state is added: the frames Game, Game, Result are recorded as Game,
      // Result.
      if (record.states.empty() || record.states.back() != state) record.states.push_back(state);
      // Written again on each frame of the result, so the last value seen there is the one kept.
      if (state == "Result") record.score = p->score->score;
    }
    // The boot shows the map before the play too, so the map alone does not mark the end. An
    // analytics event must have been recorded and the play must be gone as well.
    if (!rt.Service<engine::Analytics>().Events().empty() && !play && MapShown(rt)) {
      record.mapFrame = frame;
      break;
    }
  }
  if (StageData* stages = GlobalParam::stageData(rt)) record.playCount = stages->GetTotalPlayCount();
  return record;
}

TEST(ParallelPlays, EachPlayInItsOwnThreadGoesAsItDoesAlone) {
  const uint64_t seeds[] = {1, 2};
  std::vector<PlayRecord> alone;
  // The plays run one after another first, giving the records against which the threads are
  // measured.
  for (uint64_t seed : seeds) alone.push_back(PlayFromTheBoot(seed));
  for (const PlayRecord& r : alone) {
    ASSERT_GT(r.mapFrame, 0) << "the play ended and the map came back";
    EXPECT_GT(r.score, 0);
    EXPECT_EQ(r.playCount, 1);
  }
  ASSERT_NE(alone[0], alone[1]) << "the seeds make different plays, so a mix-up would show";

  // Sized before any thread starts, so the vector never reallocates and each thread writes only to
  // its own element, without a lock.
  std::vector<PlayRecord> parallel(std::size(seeds));
  std::vector<std::thread> threads;
  // The index is captured by value because the loop goes on changing it. The rest is captured by
  // reference and outlives the threads, which are joined below.
  for (std::size_t i = 0; i < parallel.size(); ++i)
    threads.emplace_back([&, i] { parallel[i] = PlayFromTheBoot(seeds[i % std::size(seeds)]); });
  // All threads must have ended before their records are read.
  for (auto& t : threads) t.join();
  for (std::size_t i = 0; i < parallel.size(); ++i) {
    SCOPED_TRACE("thread " + std::to_string(i));
    EXPECT_EQ(parallel[i], alone[i % std::size(seeds)]);
  }
}

}  // namespace
