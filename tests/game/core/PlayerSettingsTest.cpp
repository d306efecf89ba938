// The player's settings: their store keys, their survival of the data-version wipe and the volume rules.
#include <gtest/gtest.h>

#include "content/Content.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/core/GlobalParam.h"
#include "game/core/MyDebug.h"
#include "game/core/PlayerSettings.h"
#include "game/sound/ControlSound.h"
#include "game/sound/ControlSoundCell.h"

namespace {

TEST(PlayerSettingsTest, KeysDefaultsAndClamping) {
  engine::MemoryPrefStore store;
  PlayerSettings settings(store);
  EXPECT_EQ(settings.MusicVolume(), 100) << "full volume until the player moves the slider";
  EXPECT_EQ(settings.SoundVolume(), 100);
  // Language and window have no default value: they read as none until something is stored.
  EXPECT_FALSE(settings.Language());
  EXPECT_FALSE(settings.Window());
  // Volumes are clamped to the range 0 to 100 when written, so 140 is stored as 100 and -3 as 0.
  settings.SetMusicVolume(140);
  settings.SetSoundVolume(-3);
  settings.SetLanguage(engine::SystemLanguage::English);
  settings.SetWindow({10, 20, 300, 500});
  // Compares the whole store, so an extra or renamed key fails as well. The language is kept as
  // its number, here 2 for English.
  EXPECT_EQ(store.All(), (std::map<std::string, int>{{"SettingLanguage", 2},
                                                     {"SettingMusicVolume", 100},
                                                     {"SettingSoundVolume", 0},
                                                     {"SettingWindowHeight", 500},
                                                     {"SettingWindowWidth", 300},
                                                     {"SettingWindowX", 10},
                                                     {"SettingWindowY", 20}}));
  // Goes around the setter, so the getter has to clamp by itself.
  store.SetInt(PlayerSettings::kMusicVolume, 999);  // an edited store
  EXPECT_EQ(settings.MusicVolume(), 100);
}

TEST(PlayerSettingsTest, TheDataVersionWipeKeepsTheSettings) {
  engine::Runtime rt;
  content::RegisterContent(rt);
  // A stored 0 differs from the current version 1 and sets off the wipe when Data loads.
  rt.Prefs().SetInt("DataVersion", 0);
  rt.Prefs().SetInt("PlayCount1", 4);
  rt.Prefs().SetInt("Quest2", 1);
  // These objects are temporary and share one store, so the values read back at the end must come
  // from the store itself.
  PlayerSettings(rt.Prefs()).SetMusicVolume(30);
  PlayerSettings(rt.Prefs()).SetLanguage(engine::SystemLanguage::English);
  rt.scenes.LoadImmediately("Data", engine::LoadMode::Single);
  EXPECT_FALSE(rt.Prefs().HasKey("PlayCount1"));
  EXPECT_FALSE(rt.Prefs().HasKey("Quest2"));
  EXPECT_EQ(rt.Prefs().GetInt("DataVersion"), 1);
  EXPECT_EQ(PlayerSettings(rt.Prefs()).MusicVolume(), 30);
  EXPECT_EQ(PlayerSettings(rt.Prefs()).Language(), engine::SystemLanguage::English);
}

class SettingsSound : public ::testing::Test {
 protected:
  // The volumes are stored before Data loads because the sound manager takes them up on its way
  // in: with 50 stored, a source already stands at half its own level after the load.
  void Load(int music, int sound) {
    rt.Service<engine::AudioService>().UseBackend(engine::AudioBackendKind::Recording);
    PlayerSettings(rt.Prefs()).SetMusicVolume(music);
    PlayerSettings(rt.Prefs()).SetSoundVolume(sound);
    content::RegisterContent(rt);
    rt.scenes.Register("Map", [](engine::Scene&) {});
    ASSERT_TRUE(rt.scenes.LoadImmediately("Data"));
    sound_ = GlobalParam::controlSound();
  }
  // Child n of a cell's object carries the source for enumeration member n, so the order of the
  // children must match the enumeration.
  engine::AudioSource& Source(ControlSound::CellType cell, int n) {
    return *sound_->cellDic.at(cell)->Object().GetChild(n)->GetComponent<engine::AudioSource>();
  }
  // Needs the recording backend that Load chooses, and counts every event so far, so tests compare
  // against an earlier count.
  int Calls() { return int(rt.Service<engine::AudioService>().Recorder()->Events().size()); }

  engine::Runtime rt;
  engine::Ref<ControlSound> sound_;
};

TEST_F(SettingsSound, VolumesScaleEachSoundsOwnLevelAndZeroSilences) {
  Load(50, 0);
  // Dividing by the stored half gives back the level the sound has at full volume. A level of 0.8,
  // for example, would read 0.4 here.
  const float ownLevel = Source(ControlSound::CellType::BGM, int(ControlSound::BGMType::Map)).volume / 0.5f;
  sound_->Play(ControlSound::BGMType::Map);
  rt.Step(1.0f / 60);
  EXPECT_EQ(Calls(), 1) << "music at half volume plays";
  const int before = Calls();
  sound_->Play(ControlSound::SEType::Click);
  sound_->Play(ControlSound::VoiceType::V01p1);
  rt.Step(1.0f / 60);
  EXPECT_EQ(Calls(), before) << "effects and voices at 0 are not played";

  // The source drops to 0 and must come back to its exact level, so that level has to be kept
  // apart from the scaled volume; 0 times anything could not be undone.
  sound_->SetVolumes(0, 100);  // moved while the music plays
  EXPECT_EQ(Source(ControlSound::CellType::BGM, int(ControlSound::BGMType::Map)).volume, 0);
  sound_->SetVolumes(100, 100);
  EXPECT_FLOAT_EQ(Source(ControlSound::CellType::BGM, int(ControlSound::BGMType::Map)).volume, ownLevel);
  sound_->Play(ControlSound::SEType::Click);
  rt.Step(1.0f / 60);
  EXPECT_EQ(Calls(), before + 1);
}

TEST_F(SettingsSound, TheDebugMutesStillWinOverFullVolume) {
  Load(100, 100);
  // Set after the sound manager has loaded, so the mutes must be looked up when a sound is played.
  GlobalParam::debugData()->soundType = MyDebug::SoundType::NothingAll;
  sound_->Play(ControlSound::BGMType::Map);
  sound_->Play(ControlSound::SEType::Click);
  sound_->Play(ControlSound::VoiceType::V01p1);
  rt.Step(1.0f / 60);
  EXPECT_EQ(Calls(), 0);
}

}  // namespace
