/*
 * Routes each request to the cell of its kind, where the enumerator's number becomes the sound's
 * index. OnCreated must have filled the cell table first, since a kind without a cell is skipped
 * silently. Debug switches and the mute test are applied here, before a cell is reached.
 */
#include "game/sound/ControlSound.h"

#include "engine/Log.h"
#include "engine/core/Runtime.h"
#include "game/core/GlobalParam.h"
#include "game/core/MyDebug.h"
#include "game/core/PlayerSettings.h"
#include "game/sound/ControlSoundCell.h"

ControlSound* GlobalParam::controlSound() { return Lookup<ControlSound>(ObjectType::ControlSound); }

void ControlSound::OnCreated() {
  for (engine::SceneObject* child : Object().Children()) {
    auto type = engine::Enum<CellType>::Parse(child->name);
    if (!type) {
      // A child with an unknown name ends the setup, so the children after it stay unregistered
      // and the saved volumes are not applied.
      engine::Log::Error("ControlSound: the child \"" + child->name +
                         "\" is not a sound cell (BGM, SE or Voice)");
      return;
    }
    cellDic[*type] = child->GetComponent<ControlSoundCell>();
  }
  PlayerSettings settings(Rt().Prefs());
  // Comes after the loop because SetVolumes reaches only cells already in the table.
  SetVolumes(settings.MusicVolume(), settings.SoundVolume());
}

void ControlSound::SetVolumes(int music, int sound) {
  // The cast to float comes before the division; whole-number division would turn every volume
  // below the maximum into 0.
  const float m = float(music) / PlayerSettings::kMaxVolume, s = float(sound) / PlayerSettings::kMaxVolume;
  for (auto& [type, cell] : cellDic)
    if (ControlSoundCell* c = cell.Get()) c->SetVolume(type == CellType::BGM ? m : s);
}

// Asks the effects cell on behalf of voices too, which works because SetVolumes gives both the
// same level. A missing effects cell counts as not muted.
bool ControlSound::SoundMuted() const {
  auto found = cellDic.find(CellType::SE);
  const ControlSoundCell* cell = found == cellDic.end() ? nullptr : found->second.Get();
  return cell && cell->Volume() <= 0;
}

void ControlSound::PlayCell(CellType type, int n) {
  auto found = cellDic.find(type);
  if (found == cellDic.end()) return;
  if (ControlSoundCell* cell = found->second.Get()) cell->Play(n);
}

void ControlSound::Play(BGMType n) {
  MyDebug* debug = GlobalParam::debugData();
  if (debug && debug->noBGM()) return;
  PlayCell(CellType::BGM, static_cast<int>(n));
}

void ControlSound::Play(SEType n) {
  MyDebug* debug = GlobalParam::debugData();
  if ((debug && debug->noSE()) || SoundMuted()) return;
  PlayCell(CellType::SE, static_cast<int>(n));
}

void ControlSound::Play(VoiceType n) {
  MyDebug* debug = GlobalParam::debugData();
  if ((debug && debug->noSE()) || SoundMuted()) return;
  PlayCell(CellType::Voice, static_cast<int>(n));
}

void ControlSound::PlayRandom(const std::vector<VoiceType>& nArray) {
  MyDebug* debug = GlobalParam::debugData();
  if ((debug && debug->noSE()) || nArray.empty()) return;
  // The upper bound is exclusive, as the result indexes the list directly. The draw happens even
  // when Play then drops the voice for muting.
  int index = Rt().random.Range(0, static_cast<int>(nArray.size()));
  Play(nArray[index]);
}

void ControlSound::PauseBGM() { Play(BGMType::None); }
