#pragma once
// Plays all of the game's music, effects and voices through three sound cells.
#include <map>
#include <vector>

#include "engine/EnumReflect.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class ControlSoundCell;

class ControlSound : public engine::Component {
 public:
  ENGINE_NESTED_ENUM(CellType, BGM, SE, Voice)
  ENGINE_NESTED_ENUM(BGMType, None, Map, Collection, Tsukiji, Hokkaido, Okinawa, ReadyGo, Get)
  ENGINE_NESTED_ENUM(SEType, Joint, ComboRemove, TapPush1, TapPush2, TapReleaseMIX, TapRelease, Dialog, Click,
                     Error1, Error2, Move, OK, Tsudumi, Quest)
  ENGINE_NESTED_ENUM(VoiceType, V01p1, V01p2, V02p1, V02p2, V03p1, V03p2, V04p1, V04p2, V05p1, V05p2, V06p1,
                     V06p2, V07p1, V07p2, V08p1, V08p2, V09p1, V09p2, V10p1, V10p2, V11p1, V11p2, V12p1,
                     V12p2, V13p1, V13p2, V14p1, V14p2, V15p1, V15p2, V16p1, V16p2, V17p1, V17p2, V18p1,
                     V18p2, V19p1, V19p2, V20p1, V20p2, V21p1, V21p2, V22p1, V22p2, V23p1, V23p2, V24p1,
                     V24p2, V25p1, V25p2, V26p1, V26p2, V27p1, V27p2, V28p1, V28p2, V29p1, V29p2, V30p1,
                     V30p2, V31p1, V31p2, V32p1, V32p2, V33p1, V33p2, V34p1, V34p2, V35p1, V35p2, V36p1,
                     V36p2, V37p1, V37p2, V38p1, V38p2, V39p1, V39p2, V40p1, V40p2, V41p1, V41p2, V42p1,
                     V42p2, V43p1, V43p2, V44p1, V44p2, V45p1, V45p2, V46p1, V46p2, V47p1, V47p2)

  /// The cells by kind, from the children named "BGM", "SE" and "Voice" when the object is created.
  std::map<CellType, engine::Ref<ControlSoundCell>> cellDic;

  /// Music, unless the debug settings turn music off.
  void Play(BGMType n);
  /// An effect, unless the debug settings turn effects off.
  void Play(SEType n);
  /// A voice; voices follow the effects switch.
  void Play(VoiceType n);
  /// One voice of `nArray`, drawn uniformly; nothing for an empty list.
  void PlayRandom(const std::vector<VoiceType>& nArray);
  /// Stops the music by playing BGMType::None.
  void PauseBGM();
  /// The player's volumes, 0..100: music, and effects with voices. Music at 0 runs on silently, so raising
  /// it brings the tune back where it is; effects and voices at 0 are not played at all.
  void SetVolumes(int music, int sound);

  void OnCreated() override;

 private:
  void PlayCell(CellType type, int n);
  bool SoundMuted() const;
};
