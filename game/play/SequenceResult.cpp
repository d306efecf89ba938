/*
 * Closes a play on entry, in a fixed order: the result animation, the high score, then either the
 * quest's outcome or a rating of the score, the matching voice, and last an analytics event. Quest
 * and rating share one label, so only one of them is shown. Progress is kept in the preferences,
 * which the quest code reads back after its check.
 */
#include "game/play/SequenceResult.h"

#include <array>

#include "engine/Analytics.h"
#include "engine/anim/StateMachine.h"
#include "engine/core/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GlobalParam.h"
#include "game/core/MyDebug.h"
#include "game/data/QuestData.h"
#include "game/data/QuestDataCell.h"
#include "game/data/StageDataCell.h"
#include "game/play/ControlSequence.h"
#include "game/play/MyScore.h"
#include "game/sound/ControlSound.h"

namespace {

using Voice = ControlSound::VoiceType;

// One step of the rating scale: the lowest score that earns it, its text in both languages and its
// voice.
struct Rating {
  int from;
  const char* jp;
  const char* en;
  Voice voice;
};

// Highest threshold first.
constexpr std::array<Rating, 5> kRatings{{
    {200000, "しゅばりゃしい！", "FANTASTIC!", Voice::V20p1},
    {100000, "しゃいこう！", "EXCELLENT!", Voice::V21p2},
    {50000, "しゅごい！", "GREAT!", Voice::V14p2},
    {10000, "いいね！", "VERY GOOD!", Voice::V16p2},
    {0, "しょぺ…", "GOOD!", Voice::V09p2},
}};

// Takes the first threshold the score reaches, so the table must stay in falling order: 75000
// misses 200000 and 100000 and gets "GREAT!". With 0 first, every score from 0 up would get
// "GOOD!".
const Rating& RatingOf(int score) {
  for (const Rating& r : kRatings)
    if (score >= r.from) return r;
  // Reached only by a negative score, which gets the lowest rating.
  return kRatings.back();
}

}  // namespace

void SequenceResult::OnStateEnter(engine::StateMachine& machine, const engine::StateInfo& state) {
  SequenceBase::OnStateEnter(machine, state);
  ControlSequence* sequence = Sequence(machine);
  if (!sequence) return;
  engine::Runtime& rt = machine.Rt();
  if (sequence->canvasFolder)
    if (auto* canvasMachine = sequence->canvasFolder->GetComponent<engine::StateMachine>())
      canvasMachine->SetTrigger(ControlSequence::kCanvasResult);

  // Without a score component the play counts as 0 points, and the steps below still run.
  const int score = sequence->score ? sequence->score->score : 0;
  if (sequence->stageCell) sequence->stageCell->UpdateHiScore(machine.Rt().Prefs(), score);

  Voice voice;
  if (QuestDataCell* quest = sequence->questCell.get()) {
    // Must come before the result text and the saved flag are read, so that both can reflect this
    // play's score.
    quest->CheckComplete(machine.Rt().Prefs(), score);
    SetText(sequence->questText(),
            quest->GetResultText(MyDebug::IsJapanese(machine.Rt()), machine.Rt().Prefs()));
    // Taken from the stored value under the quest's key, not from a comparison with the score. It
    // picks the voice and also sets the machine's kQuest.
    const bool complete = rt.Prefs().GetInt(quest->GetSaveKey()) != 0;
    machine.SetBool(ControlSequence::kQuest, complete);
    voice = complete ? Voice::V36p2 : Voice::V06p1;
  } else {
    const Rating& rating = RatingOf(score);
    SetText(sequence->questText(), MyDebug::IsJapanese(machine.Rt()) ? rating.jp : rating.en);
    voice = rating.voice;
  }
  if (ControlSound* sound = GlobalParam::controlSound(machine.Rt())) sound->Play(voice);

  // Asked for after the quest check, so that the reported number can include a quest cleared just
  // now. Without quest data, 0 is reported.
  QuestData* questData = GlobalParam::questData(machine.Rt());
  rt.Service<engine::Analytics>().CustomEvent("Play Data",
                                              {{"Clear Quest", questData ? questData->GetClearNumber() : 0}});
}
