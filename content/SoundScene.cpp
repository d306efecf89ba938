/*
 * Builds the object tree that plays the game's sound: a controller, one cell per kind of sound,
 * and under each cell one object per enum member. Object names come from the enum members, and
 * clip paths come from the object names, so a member, its object and its file share one name.
 * LoadSoundsAhead walks the same enums and builds the same paths without creating objects.
 * Renaming or adding a member therefore calls for a matching file.
 */
#include "content/SoundScene.h"

#include <string>
#include <string_view>

#include "engine/EnumReflect.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/sound/ControlSound.h"
#include "game/sound/ControlSoundCell.h"

namespace content {
namespace {

using BGM = ControlSound::BGMType;
using SE = ControlSound::SEType;
using Voice = ControlSound::VoiceType;
using Rule = ControlSoundCell::SoundCellType;

// The files are levelled so that music sits below effects and voices; these only trim the effects that
// every touch makes.
constexpr float kMusicVolume = 0.8f;
constexpr float kEffectVolume = 0.9f;
constexpr float kTouchVolume = 0.6f;
constexpr float kVoiceVolume = 1.0f;

// An effect missing from this list plays at 0.9 instead of 0.6, so a new sound made by every touch
// belongs here.
bool IsTouchEffect(SE m) {
  return m == SE::TapPush1 || m == SE::TapPush2 || m == SE::TapRelease || m == SE::TapReleaseMIX ||
         m == SE::Move;
}

// `type` only names the object, while `rule` goes to the cell component; the caller has to pair
// the two correctly.
engine::SceneObject& AddCell(engine::SceneObject& controller, ControlSound::CellType type, Rule rule) {
  engine::SceneObject& cell =
      controller.AddChild(std::string(engine::Enum<ControlSound::CellType>::Name(type)));
  cell.AddComponent<ControlSoundCell>().cellType = rule;
  return cell;
}

/// The next sound of a cell, named after its member.
template <class E>
engine::SceneObject& AddSound(engine::SceneObject& cell, E member) {
  return cell.AddChild(std::string(engine::Enum<E>::Name(member)));
}

// Shared by AddSource and LoadSoundsAhead, so that both ask for exactly the same path: "bgm" and
// "Get" give "sound/bgm/Get.ogg".
std::string ClipPath(const std::string& folder, std::string_view name) {
  return "sound/" + folder + "/" + std::string(name) + ".ogg";
}

/// Its audio source, with the clip sound/<folder>/<name>.ogg.
void AddSource(engine::SceneObject& sound, const std::string& folder, bool loop, float volume) {
  auto& source = sound.AddComponent<engine::AudioSource>();
  // The object's name doubles as the file name, so the object must already carry its member's
  // name.
  source.clip = sound.Rt().Service<engine::AudioService>().Load(ClipPath(folder, sound.name));
  source.loop = loop;
  source.volume = volume;
}

}  // namespace

void AddSoundController(engine::Scene& scene) {
  engine::SceneObject& controller = scene.CreateRoot("ControlSound");
  controller.AddComponent<ControlSound>();

  engine::SceneObject& music = AddCell(controller, ControlSound::CellType::BGM, Rule::SingleLoop);
  // None gets an object too, just without a source, so the children still follow the enum's
  // members one for one.
  for (BGM m : engine::Enum<BGM>::Members()) {
    engine::SceneObject& sound = AddSound(music, m);
    // None is silence: asking for it stops the music. Get is a one-shot jingle.
    if (m != BGM::None) AddSource(sound, "bgm", m != BGM::Get, kMusicVolume);
  }

  engine::SceneObject& effects = AddCell(controller, ControlSound::CellType::SE, Rule::Multi);
  // No member is skipped here, so each effect needs a file in "se". None of them loops.
  for (SE m : engine::Enum<SE>::Members())
    AddSource(AddSound(effects, m), "se", false, IsTouchEffect(m) ? kTouchVolume : kEffectVolume);

  engine::SceneObject& voices = AddCell(controller, ControlSound::CellType::Voice, Rule::Single);
  for (Voice m : engine::Enum<Voice>::Members()) AddSource(AddSound(voices, m), "voice", false, kVoiceVolume);
}

void LoadSoundsAhead(engine::Runtime& rt) {
  auto& audio = rt.Service<engine::AudioService>();
  // Skips None just as AddSoundController does, because there is no file for it. Folders and
  // exceptions must stay the same in both functions.
  for (BGM m : engine::Enum<BGM>::Members())
    if (m != BGM::None) audio.Load(ClipPath("bgm", engine::Enum<BGM>::Name(m)));
  for (SE m : engine::Enum<SE>::Members()) audio.Load(ClipPath("se", engine::Enum<SE>::Name(m)));
  for (Voice m : engine::Enum<Voice>::Members()) audio.Load(ClipPath("voice", engine::Enum<Voice>::Name(m)));
}

}  // namespace content
