#include "content/SoundScene.h"

#include <optional>
#include <string>

#include "engine/AudioSource.h"
#include "engine/EnumReflect.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "engine/audio/AudioService.h"
#include "game/sound/ControlSound.h"
#include "game/sound/ControlSoundCell.h"

namespace content {
namespace {

// The files are levelled so that music sits below effects and voices; these only trim the effects that
// every touch makes.
constexpr float kMusicVolume = 0.8f;
constexpr float kEffectVolume = 0.9f;
constexpr float kTouchVolume = 0.6f;
constexpr float kVoiceVolume = 1.0f;

struct SoundSettings {
  bool loop = false;
  float volume = 1;
};

/// One child per member of E in order, named after it, with the clip sound/<folder>/<member>.ogg.
template <class E, class Settings>
void AddCell(engine::SceneObject& controller, ControlSound::CellType type, ControlSoundCell::SoundCellType rule,
             const std::string& folder, Settings settingsOf) {
  engine::SceneObject& cellObject = controller.AddChild(std::string(engine::Enum<ControlSound::CellType>::Name(type)));
  cellObject.AddComponent<ControlSoundCell>().cellType = rule;
  engine::AudioService& audio = controller.Rt().Service<engine::AudioService>();
  for (E member : engine::Enum<E>::Members()) {
    std::string name(engine::Enum<E>::Name(member));
    engine::SceneObject& child = cellObject.AddChild(name);
    std::optional<SoundSettings> settings = settingsOf(member);
    if (!settings) continue;
    auto& source = child.AddComponent<engine::AudioSource>();
    source.clip = audio.Load("sound/" + folder + "/" + name + ".ogg");
    source.loop = settings->loop;
    source.volume = settings->volume;
  }
}

}  // namespace

void AddSoundController(engine::Scene& scene) {
  using BGM = ControlSound::BGMType;
  using SE = ControlSound::SEType;
  using Rule = ControlSoundCell::SoundCellType;
  engine::SceneObject& controller = scene.CreateRoot("ControlSound");
  controller.AddComponent<ControlSound>();

  AddCell<BGM>(controller, ControlSound::CellType::BGM, Rule::SingleLoop, "bgm",
               [](BGM m) -> std::optional<SoundSettings> {
                 if (m == BGM::None) return std::nullopt;  // silence: playing it just stops the music
                 return SoundSettings{m != BGM::Get, kMusicVolume};
               });
  AddCell<SE>(controller, ControlSound::CellType::SE, Rule::Multi, "se", [](SE m) -> std::optional<SoundSettings> {
    bool touch = m == SE::TapPush1 || m == SE::TapPush2 || m == SE::TapRelease || m == SE::TapReleaseMIX ||
                 m == SE::Move;
    return SoundSettings{false, touch ? kTouchVolume : kEffectVolume};
  });
  AddCell<ControlSound::VoiceType>(controller, ControlSound::CellType::Voice, Rule::Single, "voice",
                                   [](ControlSound::VoiceType) -> std::optional<SoundSettings> {
                                     return SoundSettings{false, kVoiceVolume};
                                   });
}

}  // namespace content
