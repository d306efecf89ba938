/*
 * Drives an AudioSource through the recording backend, which notes calls instead of opening a
 * sound device, so the tests can compare exact call lists. The fixture builds a runtime, its audio
 * service, one object and one source with a one-second clip; tests call the source, advance the
 * runtime in 1/60 s steps and then look at the source's state or the recorded events. Further
 * tests cover switching backends and the process-wide default backend.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Runtime.h"
#include "tests/engine/audio/AudioTestFiles.h"

namespace {

using engine::AudioCall;

// One source on one object, playing a one-second clip through the recording backend.
class AudioSourceRecording : public audio_test::ScratchAssets {
 protected:
  // The base SetUp must come first, because it creates the folder that Write puts the clip in.
  // 22050 frames at 22050 Hz make the clip exactly one second long, which the expected positions
  // in the tests rely on.
  void SetUp() override {
    ScratchAssets::SetUp();
    Write("one.wav", audio_test::Wav(22050, 1, 16, 22050));
    audio = &rt.Service<engine::AudioService>();
    audio->UseBackend(engine::AudioBackendKind::Recording);
    object = &rt.CreateObject("Speaker");
    source = &object->AddComponent<engine::AudioSource>();
    source->clip = audio->Load("one.wav");
    ASSERT_TRUE(source->clip);
  }

  void Run(double seconds) {
    // Adding 0.5 rounds to the nearest whole step, so a product that lands just under a whole
    // number does not lose one. 2.25 seconds become 135 steps.
    for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) rt.Step(1.0f / 60);
  }
  // Needs the recording backend to be in use, as Recorder() is null under the device backend.
  std::vector<AudioCall> Calls() const {
    std::vector<AudioCall> out;
    for (auto& e : audio->Recorder()->Events()) out.push_back(e.call);
    return out;
  }

  engine::Runtime rt;
  // These three point at things reached through rt, so they are good only while rt holds them;
  // they stay null until SetUp has run.
  engine::AudioService* audio = nullptr;
  engine::SceneObject* object = nullptr;
  engine::AudioSource* source = nullptr;
};

TEST_F(AudioSourceRecording, ClipPlaysForItsLengthOnUnscaledTime) {
  struct Case {
    bool loop;
    float timeScale;
    double seconds;
    bool playing;
    float position;
  };
  // The clip lasts one second. Without looping, 1.5 s runs past the end, so the source stops and
  // its position returns to 0; with looping it wraps, 1.5 s to 0.5 and 2.25 s to 0.25. The cases
  // with time scale 0 expect the same progress, since playback ignores the scale.
  const Case cases[] = {
      {false, 1, 0.5, true, 0.5f}, {false, 1, 1.5, false, 0},    {false, 0, 1.5, false, 0},
      {true, 1, 1.5, true, 0.5f},  {true, 0, 2.25, true, 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "loop " << c.loop << ", time scale " << c.timeScale << ", "
                                    << c.seconds << " s");
    rt.time.timeScale = c.timeScale;
    source->loop = c.loop;
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    Run(c.seconds);
    EXPECT_EQ(source->IsPlaying(), c.playing);
    // The tolerance is smaller than one step of about 0.0167 s, so being a single step off fails.
    EXPECT_NEAR(source->PlaybackTime(), c.position, 0.01f);
    source->Stop();
  }
}

TEST_F(AudioSourceRecording, PauseHoldsThePositionAndPlayStartsOver) {
  source->Play();
  Run(0.25);
  source->Pause();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_TRUE(source->IsPaused());
  // Longer than the whole clip, so a position that kept moving during the pause would show.
  Run(2);
  EXPECT_NEAR(source->PlaybackTime(), 0.25f, 0.01f);
  source->UnPause();
  Run(0.25);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_NEAR(source->PlaybackTime(), 0.5f, 0.01f);
  source->Pause();
  // Play on a paused source starts from the beginning, unlike UnPause, so the position is exactly
  // 0 before any step.
  source->Play();
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_EQ(source->PlaybackTime(), 0.0f);
}

TEST_F(AudioSourceRecording, RecordsTheCallsThatChangeWhatIsHeard) {
  struct Case {
    const char* name;
    std::vector<AudioCall> calls;
    std::vector<AudioCall> recorded;
    bool playing;
  };
  using enum AudioCall;
  // Calls that change nothing leave no event: a second Stop, a repeated Pause, or UnPause after
  // Stop. Play is the exception, as playing again restarts the sound; that gives two Play events
  // with no Stop in between.
  const Case cases[] = {
      {"stop before any play", {Stop, Pause, UnPause}, {}, false},
      {"play twice restarts", {Play, Play}, {Play, Play}, true},
      {"stop twice", {Play, Stop, Stop}, {Play, Stop}, false},
      {"pause twice, unpause twice", {Play, Pause, Pause, UnPause, UnPause}, {Play, Pause, UnPause}, true},
      {"stopped while paused stays stopped", {Play, Pause, Stop, UnPause}, {Play, Pause, Stop}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The source is shared by all cases, and the Stop that closes a case can itself be recorded,
    // so the list is emptied before the next one.
    audio->Recorder()->ClearEvents();
    for (AudioCall call : c.calls) {
      switch (call) {
        case Play:
          source->Play();
          break;
        case Stop:
          source->Stop();
          break;
        case Pause:
          source->Pause();
          break;
        case UnPause:
          source->UnPause();
          break;
      }
    }
    EXPECT_EQ(Calls(), c.recorded);
    EXPECT_EQ(source->IsPlaying(), c.playing);
    source->Stop();
  }
}

TEST_F(AudioSourceRecording, EventsNameTheObjectTheClipAndTheTime) {
  // Moves the runtime's clock on before playing, so the event's time of 0.5 cannot be confused
  // with the clip position, which is 0 at that moment.
  Run(0.5);
  source->Play();
  const auto& events = audio->Recorder()->Events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].object, "Speaker");
  EXPECT_EQ(events[0].clip, "one.wav");
  EXPECT_NEAR(events[0].time, 0.5, 1e-6);
  EXPECT_EQ(audio->Recorder()->Count(AudioCall::Play, "one.wav"), 1);
}

TEST_F(AudioSourceRecording, OnlyAnEnabledSourceOnAnActiveObjectSounds) {
  struct Case {
    const char* name;
    std::function<void()> off;
    std::function<void()> on;
  };
  const Case cases[] = {
      {"source disabled", [&] { source->SetEnabled(false); }, [&] { source->SetEnabled(true); }},
      {"object inactive", [&] { object->SetActive(false); }, [&] { object->SetActive(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    source->Play();
    c.off();
    EXPECT_FALSE(source->IsPlaying());
    // Neither call may take effect while switched off, nor be remembered and carried out once
    // switched on.
    source->Play();
    source->UnPause();
    EXPECT_FALSE(source->IsPlaying());
    c.on();
    EXPECT_FALSE(source->IsPlaying()) << "switching back on does not resume";
    source->Play();
    source->Pause();
    c.off();
    c.on();
    source->UnPause();
    EXPECT_FALSE(source->IsPlaying()) << "a paused sound is stopped too";
  }
}

TEST_F(AudioSourceRecording, DestroyedSourceFallsSilent) {
  source->Play();
  rt.Destroy(source);
  // The Stop is looked for after a step has followed Destroy. From here the test reads the
  // recorder and no longer touches source.
  rt.Step(1.0f / 60);
  EXPECT_EQ(Calls(), (std::vector<AudioCall>{AudioCall::Play, AudioCall::Stop}));
}

TEST_F(AudioSourceRecording, SourceWithoutClipIsSilent) {
  source->clip = nullptr;
  source->Play();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_TRUE(audio->Recorder()->Events().empty());
}

TEST_F(AudioSourceRecording, RecordingOpensNoDeviceAndSwitchingBackendsStopsEverything) {
  source->Play();
  Run(0.1);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  // Switching drops the recorder together with its events, so Recorder() must be checked for null
  // after it.
  audio->UseBackend(engine::AudioBackendKind::Device);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(audio->Recorder(), nullptr);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the device opens only when something plays";
}

TEST(AudioServiceDefault, ServicesMadeLaterTakeTheDefaultBackend) {
  // The default is shared by the whole process, so it is saved here and put back below; otherwise
  // later tests would get the recording backend.
  engine::AudioBackendKind previous = engine::AudioService::DefaultBackend();
  engine::AudioService::SetDefaultBackend(engine::AudioBackendKind::Recording);
  {
    engine::Runtime rt;
    EXPECT_TRUE(rt.Service<engine::AudioService>().Recorder());
  }
  engine::AudioService::SetDefaultBackend(previous);
  engine::Runtime rt;
  EXPECT_EQ(rt.Service<engine::AudioService>().BackendKind(), previous);
}

}  // namespace
