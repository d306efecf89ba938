/*
 * Fills one rarity's points from the first eight cells of a line, matched by position; any further
 * cells are ignored.
 */
#include "game/data/ComboDataCell.h"

void ComboDataCell::ReadString(const std::string& line) {
  std::vector<std::string> cells = Split(line);
  RequireCells(cells, 8);
  id = GetIntType(cells[0]);
  type = GetType<AppearRate>(cells[1]);
  score2 = GetIntType(cells[2]);
  score3 = GetIntType(cells[3]);
  score4 = GetIntType(cells[4]);
  score5 = GetIntType(cells[5]);
  score6 = GetIntType(cells[6]);
  more = GetIntType(cells[7]);
}
