/*
 * Parses one quest row, keeps its completion flag in the preference store and builds its texts.
 * The flag lives only in the store under a key made from the id, so the reading and writing
 * methods must share GetSaveKey. The texts are put together on each call from the row and, for the
 * result, that flag.
 */
#include "game/data/QuestDataCell.h"

namespace {

// A whole number with a comma between groups of three digits, as 30,000.
std::string WithThousands(int value) {
  // Widened before the sign is dropped, since the lowest int has no positive counterpart in int.
  long long magnitude = value < 0 ? -static_cast<long long>(value) : value;
  std::string digits = std::to_string(magnitude);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits left are a multiple of three: for 30000, at i = 2 three
    // remain, giving 30,000.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return value < 0 ? "-" + out : out;
}

}  // namespace

void QuestDataCell::ReadString(const std::string& line) {
  std::vector<std::string> cells = Split(line);
  RequireCells(cells, 6);
  id = GetIntType(cells[0]);
  type = GetType<QuestType>(cells[1]);
  score = GetIntType(cells[2]);
  stage = GetType<StageType>(cells[3]);
  get_sushi = GetType<SushiType>(cells[4]);
  get_stage = GetType<StageType>(cells[5]);
}

std::string QuestDataCell::GetSaveKey() const { return "Quest" + std::to_string(id); }

bool QuestDataCell::isComplete(const engine::PrefStore& store) const {
  return store.GetInt(GetSaveKey()) != 0;
}

void QuestDataCell::CheckComplete(engine::PrefStore& store, int score) {
  // The parameter hides the member, hence `this->`. Meeting the target exactly counts, and a lower
  // score leaves an earlier completion alone.
  if (score >= this->score) store.SetInt(GetSaveKey(), 1);
}

std::string QuestDataCell::GetTitleText(bool jp) const { return jp ? "お題" : "TARGET SCORE"; }

std::string QuestDataCell::GetScoreText(bool jp) const {
  std::string points = WithThousands(score) + "p";
  return jp ? "スコア" + points + "以上で" : points;
}

std::string QuestDataCell::GetDescriptionText(bool jp) const {
  switch (type) {
    case QuestType::Stage:
      return jp ? "新しいステージを解放！" : "UNLOCK NEW STAGE!";
    case QuestType::Menu:
      return jp ? "新しい寿司をゲット！" : "GET NEW SUSHI!";
  }
  return "";
}

std::string QuestDataCell::GetResultText(bool jp, const engine::PrefStore& store) const {
  if (isComplete(store)) return jp ? "くりあ！" : "QUEST SUCCEED!";
  return jp ? "しっぱい…" : "QUEST FAILED...";
}
