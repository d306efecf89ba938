// One table row (the first byte picks the table: sushi, stages, combo scores, quests) through its reader.
// No runtime and no log, one row an input: a whole table an input spends its time unwinding the exceptions
// of every malformed row and building their messages, not exploring.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/data/ComboDataCell.h"
#include "game/data/QuestDataCell.h"
#include "game/data/StageDataCell.h"
#include "game/data/SushiDataCell.h"

namespace {

template <class Cell>
void ReadRow(const std::string& line) {
  Cell cell;
  try {
    cell.ReadString(line);
    (void)cell.GetKey();
  } catch (const CellError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string line(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (data[0] % 4) {
    case 0:
      ReadRow<SushiDataCell>(line);
      break;
    case 1:
      ReadRow<StageDataCell>(line);
      break;
    case 2:
      ReadRow<ComboDataCell>(line);
      break;
    default:
      ReadRow<QuestDataCell>(line);
  }
  return 0;
}
