/*
 * Checks the sound controller from request to audible result. The fixture loads the shipped "Data"
 * scene with a recording backend; tests then send requests through ControlSound or straight to a
 * cell, step the runtime to pass time, and read back source state, nowPlay or the recorded calls.
 * A member's enum value is its child index inside the cell, and the cell's rule decides what
 * happens to sounds already playing: music and voices replace each other, effects overlap. The
 * last two tests build their own runtime, one with a sound file removed and one with a wrongly
 * named cell.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "content/Content.h"
#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Runtime.h"
#include "game/core/GlobalParam.h"
#include "game/core/MyDebug.h"
#include "game/sound/ControlSound.h"
#include "game/sound/ControlSoundCell.h"
#include "support/LogGuard.h"
#include "support/TempFolder.h"

namespace {

using BGM = ControlSound::BGMType;
using SE = ControlSound::SEType;
using Voice = ControlSound::VoiceType;
using Cell = ControlSound::CellType;
using engine::AudioCall;

// The number doubles as child index and as nowPlay value, so reordering an enum without reordering
// the scene's children breaks the lookups below.
int N(auto member) { return static_cast<int>(member); }

// The shipped data scene, sounding through the recording backend.
class SoundController : public ::testing::Test {
 protected:
  // The backend is chosen before the scene loads, so sources never start on another one. "Map" is
  // an empty scene that only the scene change test loads. A failed ASSERT here keeps the test body
  // from running with a null controller.
  void SetUp() override {
    rt.Service<engine::AudioService>().UseBackend(engine::AudioBackendKind::Recording);
    content::RegisterContent(rt);
    rt.scenes.Register("Map", [](engine::Scene&) {});
    ASSERT_TRUE(rt.scenes.LoadImmediately("Data"));
    sound = GlobalParam::controlSound(rt);
    ASSERT_TRUE(sound);
    ASSERT_TRUE(GlobalParam::debugData(rt));
  }

  ControlSoundCell& CellOf(Cell type) { return *sound->cellDic.at(type); }
  // Gives null both when the child does not exist and when it has no AudioSource, so callers that
  // need to tell the two apart must look at the child itself.
  engine::AudioSource* Source(Cell type, int n) {
    engine::SceneObject* child = CellOf(type).Object().GetChild(n);
    return child ? child->GetComponent<engine::AudioSource>() : nullptr;
  }
  // Dereferences without a check, so it must not be called with BGM::None, whose child carries no
  // source.
  engine::AudioSource& Music(BGM m) { return *Source(Cell::BGM, N(m)); }
  engine::AudioSource& Effect(SE m) { return *Source(Cell::SE, N(m)); }
  engine::AudioSource& Line(Voice m) { return *Source(Cell::Voice, N(m)); }
  engine::RecordingAudioBackend& Recorder() { return *rt.Service<engine::AudioService>().Recorder(); }
  void SetSoundType(MyDebug::SoundType type) { GlobalParam::debugData(rt)->soundType = type; }
  // Rounds to whole frames of 1/60 s: 0.5 s is 30 steps, 0.25 s is 15 and 0.05 s is 3. Positions
  // are therefore compared with a small tolerance unless a sound has just restarted.
  void Run(double seconds) {
    for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) rt.Step(1.0f / 60);
  }

  engine::Runtime rt;
  ControlSound* sound = nullptr;
};

// Compares the scene with the enums child by child. Adding a member needs a child of the same name
// at the same index and an .ogg of that name in the cell's folder.
TEST_F(SoundController, ShipsOneLoadableSoundPerMemberInMemberOrder) {
  struct Kind {
    Cell type;
    ControlSoundCell::SoundCellType rule;
    std::string folder;
    std::vector<std::string> members;
  };
  using Rule = ControlSoundCell::SoundCellType;
  const Kind kinds[] = {
      {Cell::BGM, Rule::SingleLoop, "bgm", engine::Enum<BGM>::Info().Names()},
      {Cell::SE, Rule::Multi, "se", engine::Enum<SE>::Info().Names()},
      {Cell::Voice, Rule::Single, "voice", engine::Enum<Voice>::Info().Names()},
  };
  EXPECT_EQ(sound->Object().name, "ControlSound");
  ASSERT_EQ(sound->cellDic.size(), 3u);
  for (const Kind& kind : kinds) {
    ControlSoundCell& cell = CellOf(kind.type);
    EXPECT_EQ(cell.Object().name, engine::Enum<Cell>::Name(kind.type));
    EXPECT_EQ(cell.cellType, kind.rule);
    // -1 means that nothing has been requested from this cell yet; it has to be read before the
    // loop below starts playing.
    EXPECT_EQ(cell.nowPlay, -1);
    // Must be fatal: the loop indexes the member names by child number and would run past their
    // end if the scene had more children.
    ASSERT_EQ(cell.Object().ChildCount(), static_cast<int>(kind.members.size()));
    for (int i = 0; i < cell.Object().ChildCount(); ++i) {
      const std::string& name = kind.members[i];
      SCOPED_TRACE(kind.folder + "/" + name);
      EXPECT_EQ(cell.Object().GetChild(i)->name, name);
      engine::AudioSource* source = Source(kind.type, i);
      if (kind.type == Cell::BGM && i == N(BGM::None)) {
        EXPECT_FALSE(source) << "music child 0 is silence";
        continue;
      }
      ASSERT_TRUE(source);
      ASSERT_TRUE(source->clip);
      EXPECT_EQ(source->clip->Path(), "sound/" + kind.folder + "/" + name + ".ogg");
      EXPECT_GT(source->clip->Length(), 0.01f);
      // Music loops except for Get, which plays once; effects and voices do not loop.
      EXPECT_EQ(source->loop, kind.type == Cell::BGM && i != N(BGM::Get));
      EXPECT_GT(source->volume, 0.3f);
      EXPECT_LE(source->volume, 1.0f);
      // Goes straight to the cell with the raw index, proving that the index and the source
      // checked above belong together.
      cell.Play(i);
      EXPECT_TRUE(source->IsPlaying());
    }
  }
}

// The recording backend does not show whether a file can be decoded, so this test hands each
// shipped clip to the mixer backend, using SDL's dummy driver so that no sound hardware is needed.
TEST_F(SoundController, ShippedClipsDecodeOnTheDevice) {
  const char* previous = std::getenv("SDL_AUDIODRIVER");
  // The value is copied because the pointer from getenv may stop being valid once setenv changes
  // the variable.
  std::optional<std::string> saved = previous ? std::optional<std::string>(previous) : std::nullopt;
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  {
    // The capture starts before the mixer is created, so that a failure to open is logged into it
    // and can serve as the skip message. The block also ends the mixer's life before the driver
    // variable is put back.
    engine::LogCapture log;
    engine::MixerAudioBackend mixer;
    if (!mixer.IsOpen()) GTEST_SKIP() << log.Lines().at(0);
    for (Cell type : engine::Enum<Cell>::Members())
      for (engine::SceneObject* child : CellOf(type).Object().Children())
        if (auto* source = child->GetComponent<engine::AudioSource>()) {
          EXPECT_TRUE(mixer.Preload(*source->clip)) << source->clip->Path();
        }
  }
  if (saved)
    setenv("SDL_AUDIODRIVER", saved->c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
}

// Asking for the track that is already playing must not restart it, while any other request, None
// included, stops it. The number of Play calls and the position together tell "kept" from
// "restarted".
TEST_F(SoundController, MusicCellKeepsTheTrackAskedForAgain) {
  struct Case {
    const char* name;
    std::vector<BGM> requests;  // half a second apart
    std::optional<BGM> heard;
    int mapPlays;
    float mapPosition;
  };
  // With half a second after each request, a kept Map stands at 0.5 + 0.5 = 1.0 s after one Play
  // call, and a Map restarted after None stands at 0.5 s after two. A stopped Map reads 0.
  const Case cases[] = {
      {"Map, Map: not restarted", {BGM::Map, BGM::Map}, BGM::Map, 1, 1.0f},
      {"Map, None, Map: stopped, then from the start", {BGM::Map, BGM::None, BGM::Map}, BGM::Map, 2, 0.5f},
      {"Map, None: silence", {BGM::Map, BGM::None}, std::nullopt, 1, 0},
      {"Map, Tsukiji: replaced", {BGM::Map, BGM::Tsukiji}, BGM::Tsukiji, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Ends the music of the previous case, since a Map still playing would be kept and the first
    // request would record no Play. Events are cleared afterwards so that this stop is not counted
    // either.
    sound->PauseBGM();
    Recorder().ClearEvents();
    for (BGM request : c.requests) {
      sound->Play(request);
      Run(0.5);
    }
    EXPECT_EQ(CellOf(Cell::BGM).nowPlay, N(c.requests.back()));
    for (BGM m : engine::Enum<BGM>::Members())
      if (m != BGM::None) {
        // An empty heard compares unequal to every member, so the silence case expects each track
        // to be stopped.
        EXPECT_EQ(Music(m).IsPlaying(), c.heard == m) << engine::Enum<BGM>::Name(m);
      }
    EXPECT_EQ(Recorder().Count(AudioCall::Play, "sound/bgm/Map.ogg"), c.mapPlays);
    EXPECT_NEAR(Music(BGM::Map).PlaybackTime(), c.mapPosition, 0.01f);
  }
}

// The debug switch is applied in the controller: a dropped request leaves both the source and the
// cell's nowPlay untouched.
TEST_F(SoundController, DebugSoundTypeDropsRequestsBeforeTheCells) {
  struct Case {
    MyDebug::SoundType type;
    bool music;
    bool effects;  // voices follow the effects
  };
  using enum MyDebug::SoundType;
  const Case cases[] = {
      {None, true, true}, {NoBGM, false, true}, {NoSE, true, false}, {NothingAll, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(engine::Enum<MyDebug::SoundType>::Name(c.type));
    // Sources and nowPlay are both put back by hand, so whatever a case finds playing or recorded
    // was caused by that case alone. V02p1 is included because the random request at the end plays
    // it.
    for (auto* source : {&Music(BGM::Hokkaido), &Effect(SE::Quest), &Line(Voice::V36p1), &Line(Voice::V02p1)})
      source->Stop();
    for (Cell type : engine::Enum<Cell>::Members()) CellOf(type).nowPlay = -1;
    SetSoundType(c.type);
    sound->Play(BGM::Hokkaido);
    sound->Play(SE::Quest);
    sound->Play(Voice::V36p1);
    EXPECT_EQ(Music(BGM::Hokkaido).IsPlaying(), c.music);
    EXPECT_EQ(Effect(SE::Quest).IsPlaying(), c.effects);
    EXPECT_EQ(Line(Voice::V36p1).IsPlaying(), c.effects);
    EXPECT_EQ(CellOf(Cell::BGM).nowPlay, c.music ? N(BGM::Hokkaido) : -1);
    EXPECT_EQ(CellOf(Cell::SE).nowPlay, c.effects ? N(SE::Quest) : -1);
    EXPECT_EQ(CellOf(Cell::Voice).nowPlay, c.effects ? N(Voice::V36p1) : -1);
    // A list of one makes the draw certain, which shows that PlayRandom obeys the same switch as a
    // direct voice request. It comes after the nowPlay checks because it moves the voice cell's
    // nowPlay.
    sound->PlayRandom({Voice::V02p1});
    EXPECT_EQ(Line(Voice::V02p1).IsPlaying(), c.effects);
  }
}

// Setting the switch does not touch music already started, and under NothingAll even PauseBGM is
// ignored. Music therefore has to be paused before the switch is set, or after it is set back.
TEST_F(SoundController, SwitchesStopNothingAndNothingAllLeavesPauseBGMWithoutEffect) {
  sound->Play(BGM::Map);
  SetSoundType(MyDebug::SoundType::NothingAll);
  sound->PauseBGM();
  Run(0.5);
  EXPECT_TRUE(Music(BGM::Map).IsPlaying());
  EXPECT_EQ(CellOf(Cell::BGM).nowPlay, N(BGM::Map));
  SetSoundType(MyDebug::SoundType::None);
  sound->PauseBGM();
  EXPECT_FALSE(Music(BGM::Map).IsPlaying());
  // A PauseBGM that takes effect leaves nowPlay at None rather than at -1, so the next request for
  // Map counts as a new one.
  EXPECT_EQ(CellOf(Cell::BGM).nowPlay, N(BGM::None));
}

// Both requests come without a step between them. The second must stop the first before it starts
// itself, and the recorded order Play, Stop, Play pins exactly that.
TEST_F(SoundController, VoiceCellLetsOnlyTheLastOfOneStepBeHeard) {
  sound->Play(Voice::V13p1);
  sound->Play(Voice::V44p1);
  EXPECT_FALSE(Line(Voice::V13p1).IsPlaying());
  EXPECT_TRUE(Line(Voice::V44p1).IsPlaying());
  std::vector<std::pair<AudioCall, std::string>> heard;
  for (auto& e : Recorder().Events()) heard.emplace_back(e.call, e.object);
  EXPECT_EQ(heard, (std::vector<std::pair<AudioCall, std::string>>{
                       {AudioCall::Play, "V13p1"}, {AudioCall::Stop, "V13p1"}, {AudioCall::Play, "V44p1"}}));
  // Moves the voice away from 0 so that the restart below can be seen; unlike music, a voice asked
  // for again starts over.
  Run(0.25);
  sound->Play(Voice::V44p1);
  EXPECT_EQ(Line(Voice::V44p1).PlaybackTime(), 0.0f) << "asking again restarts it";
}

// Quest starts at 0 s, Joint at 0.05 s and Quest again at 0.10 s. Joint must then stand at 0.05 s,
// undisturbed, and Quest at exactly 0.
TEST_F(SoundController, EffectCellOverlapsAndRestartsOnlyTheSoundAskedAgain) {
  sound->Play(SE::Quest);
  Run(0.05);
  sound->Play(SE::Joint);
  Run(0.05);
  sound->Play(SE::Quest);
  EXPECT_TRUE(Effect(SE::Joint).IsPlaying());
  EXPECT_NEAR(Effect(SE::Joint).PlaybackTime(), 0.05f, 0.01f);
  EXPECT_TRUE(Effect(SE::Quest).IsPlaying());
  EXPECT_EQ(Effect(SE::Quest).PlaybackTime(), 0.0f);
}

// An index with nothing to play is still recorded in nowPlay. In the music and voice cells it also
// silences the running sound, and asking for the first sound again then starts it from 0.
TEST_F(SoundController, RequestWithoutASoundStillMovesNowPlay) {
  struct Case {
    const char* name;
    Cell type;
    int first;
    int silent;            // a child without a source, or no child at all
    bool firstKeepsGoing;  // only overlapping cells leave the first sound running
  };
  const Case cases[] = {
      {"music: child without a source", Cell::BGM, N(BGM::Okinawa), N(BGM::None), false},
      {"music: no such child", Cell::BGM, N(BGM::Okinawa), 99, false},
      {"voice: no such child", Cell::Voice, N(Voice::V06p1), 94, false},
      {"effect: no such child", Cell::SE, N(SE::Dialog), 14, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ControlSoundCell& cell = CellOf(c.type);
    engine::AudioSource* first = Source(c.type, c.first);
    cell.Play(c.first);
    Run(0.25);
    // Drops the Play recorded for the first sound, so the count of 0 below proves that the silent
    // request did not start it again.
    Recorder().ClearEvents();
    cell.Play(c.silent);
    EXPECT_EQ(cell.nowPlay, c.silent);
    EXPECT_EQ(first->IsPlaying(), c.firstKeepsGoing);
    EXPECT_EQ(Recorder().Count(AudioCall::Play, first->clip->Path()), 0);
    cell.Play(c.first);
    EXPECT_TRUE(first->IsPlaying());
    EXPECT_EQ(first->PlaybackTime(), 0.0f);
    first->Stop();
  }
}

// The command goes to the child that nowPlay points at. While nowPlay is still -1 there is no
// target and nothing reaches the backend.
TEST_F(SoundController, SetActiveSoundCommandsTheSoundNowPlaying) {
  ControlSoundCell& cell = CellOf(Cell::BGM);
  cell.SetActiveSound(ControlSoundCell::CommandType::Play);
  EXPECT_TRUE(Recorder().Events().empty()) << "nothing asked for yet";
  sound->Play(BGM::Collection);
  Run(0.5);
  cell.SetActiveSound(ControlSoundCell::CommandType::Pause);
  EXPECT_TRUE(Music(BGM::Collection).IsPaused());
  // Play after Pause starts from 0 instead of resuming at 0.5 s.
  cell.SetActiveSound(ControlSoundCell::CommandType::Play);
  EXPECT_TRUE(Music(BGM::Collection).IsPlaying());
  EXPECT_EQ(Music(BGM::Collection).PlaybackTime(), 0.0f);
  cell.SetActiveSound(ControlSoundCell::CommandType::Stop);
  EXPECT_FALSE(Music(BGM::Collection).IsPlaying());
}

// A Single load of another scene must keep the same controller object, as the pointer comparison
// shows, and must not interrupt or restart its music: after one second the position is one second.
TEST_F(SoundController, MusicGoesOnAcrossSceneLoads) {
  sound->Play(BGM::Map);
  rt.scenes.LoadScene("Map", engine::LoadMode::Single);
  Run(1);
  EXPECT_EQ(GlobalParam::controlSound(rt), sound);
  EXPECT_TRUE(Music(BGM::Map).IsPlaying());
  EXPECT_NEAR(Music(BGM::Map).PlaybackTime(), 1.0f, 0.01f);
}

TEST_F(SoundController, PlayRandomDrawsFromTheWholeListOnly) {
  const std::vector<Voice> list{Voice::V09p2, Voice::V16p2, Voice::V20p1};
  // An empty list is a legal request that plays nothing.
  sound->PlayRandom({});
  EXPECT_TRUE(Recorder().Events().empty());
  std::set<std::string> drawn;
  // If the three voices are equally likely, the chance that 200 draws miss one of them is about 3
  // * (2/3)^200, roughly 2e-35, so the test does not fail by bad luck. nowPlay tells which voice
  // each draw chose.
  for (int i = 0; i < 200; ++i) {
    sound->PlayRandom(list);
    drawn.insert(engine::Enum<Voice>::Name(static_cast<Voice>(CellOf(Cell::Voice).nowPlay)).data());
  }
  EXPECT_EQ(drawn, (std::set<std::string>{"V09p2", "V16p2", "V20p1"}));
}

// Runs the shipped scene on a temporary copy of the assets with one effect removed. The load must
// log one error and go on, leaving a source without a clip.
TEST(ShippedSoundController, MissingSoundFileLeavesThatSoundSilent) {
  const test_support::TempFolder folder;
  const std::filesystem::path& root = folder.Dir();
  for (const char* folder : {"sound", "tables"})
    std::filesystem::copy(std::filesystem::path(content::AssetFolder()) / folder, root / folder,
                          std::filesystem::copy_options::recursive);
  std::filesystem::remove(root / "sound/se/Click.ogg");
  {
    // The runtime lives in this inner block so that it is gone before the asset root changes back
    // and before the temporary folder, declared first, is removed.
    engine::Runtime rt;
    rt.Service<engine::AudioService>().UseBackend(engine::AudioBackendKind::Recording);
    content::RegisterContent(rt);
    engine::Assets::SetRoot(root.string());
    testing_support::ExpectLogError("sound/se/Click.ogg");
    engine::LogCapture log;
    rt.scenes.LoadImmediately("Data");
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find((root / "sound/se/Click.ogg").string()), std::string::npos);

    ControlSound* controller = GlobalParam::controlSound(rt);
    ControlSoundCell& effects = *controller->cellDic.at(Cell::SE);
    auto* click = effects.Object().GetChild(N(SE::Click))->GetComponent<engine::AudioSource>();
    ASSERT_TRUE(click);
    EXPECT_FALSE(click->clip);
    // The request moves nowPlay as usual, but a source without a clip sends nothing to the
    // backend.
    controller->Play(SE::Click);
    EXPECT_EQ(effects.nowPlay, N(SE::Click));
    EXPECT_TRUE(rt.Service<engine::AudioService>().Recorder()->Events().empty());
    controller->Play(SE::OK);
    EXPECT_TRUE(effects.Object().GetChild(N(SE::OK))->GetComponent<engine::AudioSource>()->IsPlaying());
  }
  // The asset root is shared by the whole process, so tests that run later need the shipped folder
  // back.
  engine::Assets::SetRoot(content::AssetFolder());
}

// A controller whose second child is not a sound cell's name.
TEST(ControlSoundSetUp, StopsAtAChildThatIsNotACell) {
  engine::Runtime rt;
  rt.Service<engine::AudioService>().UseBackend(engine::AudioBackendKind::Recording);
  rt.scenes.Register("Sounds", [](engine::Scene& scene) {
    engine::SceneObject& root = scene.CreateRoot("ControlSound");
    root.AddComponent<ControlSound>();
    // The cells are added after the ControlSound component, so its dictionary has to be filled
    // later than the moment it is added. "Voice" follows the bad name on purpose: its absence from
    // cellDic shows that filling stops there instead of skipping one child.
    for (const char* name : {"BGM", "Music", "Voice"}) root.AddChild(name).AddComponent<ControlSoundCell>();
  });
  testing_support::ExpectLogError("\"Music\"");
  rt.scenes.LoadImmediately("Sounds");
  ControlSound* sound = rt.Find("ControlSound")->GetComponent<ControlSound>();
  ASSERT_EQ(sound->cellDic.size(), 1u);
  EXPECT_TRUE(sound->cellDic.count(Cell::BGM));
  // Neither cell was registered, so both requests must return without finding one. Reaching the
  // end of the test is the check.
  sound->Play(Voice::V01p1);
  sound->Play(SE::OK);
}

}  // namespace
