/*
 * Plays sounds when objects are activated, buttons are clicked or animation states are entered,
 * and reads the result from a recording backend as a list of clips. The fixture selects that
 * backend before it loads the data scene, so the calls made through the scene's sound controller
 * can be inspected. Tests then compare either the number of plays of one clip or the whole order
 * of plays. The record accumulates until it is cleared.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/anim/StateGraphBuilder.h"
#include "engine/anim/StateMachine.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "game/core/GlobalParam.h"
#include "game/sound/AttachSound.h"
#include "game/sound/AttachStateSound.h"

namespace {

using BGM = ControlSound::BGMType;
using SE = ControlSound::SEType;
using Voice = ControlSound::VoiceType;
using engine::AudioCall;

// The shipped data scene, sounding through the recording backend.
class SceneSound : public ::testing::Test {
 protected:
  void SetUp() override {
    rt.Service<engine::AudioService>().UseBackend(engine::AudioBackendKind::Recording);
    content::RegisterContent(rt);
    rt.scenes.Register("Map", [](engine::Scene&) {});
    ASSERT_TRUE(rt.scenes.LoadImmediately("Data"));
    // The sound components need the controller from the data scene, so setup stops here if it is
    // missing.
    ASSERT_TRUE(GlobalParam::controlSound(rt));
    // Drops whatever was recorded while the scene loaded, so that tests count only their own
    // sounds.
    Recorder().ClearEvents();
  }
  engine::RecordingAudioBackend& Recorder() { return *rt.Service<engine::AudioService>().Recorder(); }
  // Keeps the order of the plays and skips other kinds of recorded calls, which would otherwise
  // upset the comparisons.
  std::vector<std::string> Played() {
    std::vector<std::string> out;
    for (const auto& e : Recorder().Events())
      if (e.call == AudioCall::Play) out.push_back(e.clip);
    return out;
  }

  engine::Runtime rt;
};

TEST_F(SceneSound, AttachSoundOnAButtonPlaysOnClicksAndOnActivationOnlyWhenAskedTo) {
  struct Case {
    bool playOnAwake;
    std::vector<int> plays;  // after activation, a click, a second activation, a second click
  };
  // Counts are running totals. In the first row the second click raises the total from 1 to 2; had
  // the second activation registered the click handler again, it would reach 3. With playOnAwake
  // each activation adds one play and each click another.
  const Case cases[] = {{false, {0, 1, 1, 2}}, {true, {1, 2, 3, 4}}};
  const std::string click = "sound/se/Click.ogg";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.playOnAwake ? "playOnAwake" : "clicks only");
    Recorder().ClearEvents();
    engine::SceneObject& object = rt.CreateObject("OK");
    // Held inactive while it is set up, because playOnAwake and the list of effects must be in
    // place before the first activation.
    object.SetActive(false);
    auto& button = object.AddComponent<engine::Button>();
    auto& sound = object.AddComponent<AttachSound>();
    sound.playOnAwake = c.playOnAwake;
    sound.seArray = {SE::Click};
    object.SetActive(true);
    rt.Step(1.0f / 60);
    std::vector<int> plays{Recorder().Count(AudioCall::Play, click)};
    button.Click();
    plays.push_back(Recorder().Count(AudioCall::Play, click));
    object.SetActive(false);
    object.SetActive(true);
    rt.Step(1.0f / 60);
    plays.push_back(Recorder().Count(AudioCall::Play, click));
    button.Click();
    plays.push_back(Recorder().Count(AudioCall::Play, click));
    EXPECT_EQ(plays, c.plays);
    // The button is removed between cases so that the next one starts with a single object and its
    // own handler.
    rt.Destroy(&object);
    rt.Step(1.0f / 60);
  }
}

TEST_F(SceneSound, AttachSoundPlaysEffectsThenVoicesInListOrder) {
  engine::SceneObject& object = rt.CreateObject("Panel");
  object.SetActive(false);
  auto& sound = object.AddComponent<AttachSound>();
  // The voice is assigned before the effects on purpose: the expected order comes from the kind of
  // sound, not from the order of assignment.
  sound.voiceArray = {Voice::V05p2};
  sound.seArray = {SE::Dialog, SE::OK};
  object.SetActive(true);
  // No frame is stepped before this check, so the sounds must be played during SetActive itself.
  EXPECT_EQ(Played(),
            (std::vector<std::string>{"sound/se/Dialog.ogg", "sound/se/OK.ogg", "sound/voice/V05p2.ogg"}));
}

TEST_F(SceneSound, AttachStateSoundPlaysMusicThenVoicesOnEnteringBeforeADerivedStateActs) {
  // A play-state behaviour calls the sound entry first and then does its own work.
  struct Derived : AttachStateSound {
    std::function<void()> ownWork;
    void OnStateEnter(engine::StateMachine& m, const engine::StateInfo& s) override {
      // The base call has to come first. Placed after ownWork, it would leave the list captured
      // there empty.
      AttachStateSound::OnStateEnter(m, s);
      ownWork();
    }
  };
  std::vector<std::string> heardAtOwnWork;
  engine::StateGraphBuilder b;
  b.Trigger("Go");
  b.State("Wait");
  b.State("Result").Behaviour<Derived>([&](Derived& d) {
    d.bgmArray = {BGM::Map, BGM::Tsukiji};
    d.voiceArray = {Voice::V12p1, Voice::V03p2};
    // Takes a copy of the plays at the moment the derived state acts, which the final list alone
    // could not show.
    d.ownWork = [&] { heardAtOwnWork = Played(); };
  });
  b.Transition("Wait", "Result").IfTrigger("Go");
  auto& machine = rt.CreateObject("Sequence").AddComponent<engine::StateMachine>(b.Build());
  rt.Step(1.0f / 60);
  // The machine is already running in "Wait" after this step, so silence shows that building and
  // starting the graph plays nothing.
  EXPECT_TRUE(Played().empty()) << "nothing before the state is entered";
  machine.SetTrigger("Go");
  rt.Step(1.0f / 60);
  const std::vector<std::string> expected{"sound/bgm/Map.ogg", "sound/bgm/Tsukiji.ogg",
                                          "sound/voice/V12p1.ogg", "sound/voice/V03p2.ogg"};
  EXPECT_EQ(Played(), expected);
  // Equal to the full list, so both music clips and both voices had been started before the
  // derived state's own work began.
  EXPECT_EQ(heardAtOwnWork, expected);
}

}  // namespace
