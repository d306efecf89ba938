/*
 * Runs AudioSource against the real SDL_mixer backend and compares the mixer's own channel counts
 * with what the sources were told to do. SDL's audio driver is chosen through an environment
 * variable, set for the length of a test, so no sound hardware is needed. The tests cover
 * mirroring of calls, clips loaded long before they are played or never played, and a driver that
 * cannot be opened. Two of them also check that the audio subsystem is shut down once the runtime
 * is gone.
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "tests/engine/audio/AudioTestFiles.h"

namespace {

// Sets SDL's audio driver for one test.
class AudioDriver {
 public:
  // SDL reads the variable when audio is initialised, so this object must exist before the device
  // opens. The old value is copied into a string because the pointer from getenv may not survive
  // setenv.
  explicit AudioDriver(const char* driver) {
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) previous_ = old;
    setenv("SDL_AUDIODRIVER", driver, 1);
  }
  ~AudioDriver() {
    // An empty previous_ means the variable was not set before, so it is removed rather than left
    // blank.
    if (previous_)
      setenv("SDL_AUDIODRIVER", previous_->c_str(), 1);
    else
      unsetenv("SDL_AUDIODRIVER");
  }

 private:
  std::optional<std::string> previous_;
};

class MixerDevice : public audio_test::ScratchAssets {
 protected:
  // Choose the backend before calling this, since loading the clip can already open the device.
  engine::AudioSource& AddSource(engine::Runtime& rt, const std::string& name) {
    auto& source = rt.CreateObject(name).AddComponent<engine::AudioSource>();
    source.clip = rt.Service<engine::AudioService>().Load("tone.wav");
    return source;
  }
  void SetUp() override {
    ScratchAssets::SetUp();
    Write("tone.wav", audio_test::Wav(22050, 1, 16, 22050));
  }
};

TEST_F(MixerDevice, MirrorsPlayPauseAndStopOnMixerChannels) {
  AudioDriver driver("dummy");
  {
    // The inner scope ends the runtime before the last check, while the driver setting is still in
    // place.
    engine::Runtime rt;
    rt.Service<engine::AudioService>().UseBackend(engine::AudioBackendKind::Device);
    auto& a = AddSource(rt, "A");
    auto& b = AddSource(rt, "B");
    a.Play();
    b.Play();
    ASSERT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u) << SDL_GetError();
    // Channel -1 asks about all channels at once. Mix_Playing counts paused channels too, so
    // pausing is checked with Mix_Paused instead.
    EXPECT_EQ(Mix_Playing(-1), 2);
    a.Play();
    EXPECT_EQ(Mix_Playing(-1), 2) << "a restart keeps the source on one channel";
    a.Pause();
    EXPECT_EQ(Mix_Paused(-1), 1);
    a.UnPause();
    EXPECT_EQ(Mix_Paused(-1), 0);
    b.Stop();
    EXPECT_EQ(Mix_Playing(-1), 1);
    b.SetEnabled(false);
    a.Object().SetActive(false);
    EXPECT_EQ(Mix_Playing(-1), 0);
  }
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the device closes with its runtime";
}

TEST_F(MixerDevice, ClipsDecodedAheadGoToTheirFirstPlayOrAreFreedWithTheRuntime) {
  AudioDriver driver("dummy");
  for (int i = 0; i < 12; ++i)
    Write("long" + std::to_string(i) + ".wav", audio_test::Wav(44100, 2, 16, 88200));
  // Sits outside the loop, so it also catches errors logged while each runtime is torn down.
  engine::LogCapture log;
  for (bool play : {true, false}) {
    engine::Runtime rt;
    auto& audio = rt.Service<engine::AudioService>();
    audio.UseBackend(engine::AudioBackendKind::Device);
    std::vector<engine::AudioSource*> sources;
    for (int i = 0; i < 12; ++i) {
      auto& source = rt.CreateObject("S" + std::to_string(i)).AddComponent<engine::AudioSource>();
      source.clip = audio.Load("long" + std::to_string(i) + ".wav");
      sources.push_back(&source);
    }
    // Some still on their way when played, some when the runtime goes.
    if (play) {
      // Played out of loading order, and straight after loading; both must have a channel at once.
      sources[5]->Play();
      sources[0]->Play();
      EXPECT_EQ(Mix_Playing(-1), 2);
    }
  }
  EXPECT_TRUE(log.Errors().empty());
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

TEST_F(MixerDevice, WithoutADeviceWarnsOnceAndKeepsTime) {
  AudioDriver driver("no-such-driver");
  engine::Runtime rt;
  rt.Service<engine::AudioService>().UseBackend(engine::AudioBackendKind::Device);
  engine::LogCapture log;  // the device opens with the first clip loaded
  auto& a = AddSource(rt, "A");
  auto& b = AddSource(rt, "B");
  a.Play();
  b.Play();
  a.Play();
  rt.Step(0.5f);
  // Two loads and three plays together give one line, so the failure to open is not reported again
  // for each sound.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("No audio device"), std::string::npos);
  EXPECT_TRUE(log.Errors().empty()) << "a missing device is a warning, not an error";
  EXPECT_TRUE(a.IsPlaying());
  // Playback time still advances without a device: the second Play put a back to 0, and one step
  // of 0.5 s follows.
  EXPECT_NEAR(a.PlaybackTime(), 0.5f, 1e-4f);
}

}  // namespace
