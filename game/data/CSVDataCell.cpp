/*
 * Turns the text of a table line into cells and numbers for the row types. An empty cell reads as
 * zero, while unreadable text throws CellError, which the table reports with its line.
 */
#include "game/data/CSVDataCell.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace {
std::string Trim(const std::string& s) {
  // The casts matter: isspace is undefined for negative char values, which bytes above 127 can be.
  std::size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}
}  // namespace

// Empty cells are kept: "1,,3" gives three cells, a trailing comma adds an empty one, and an empty
// line gives one empty cell.
std::vector<std::string> CSVCellParsers::Split(const std::string& line) {
  std::vector<std::string> cells;
  std::size_t start = 0;
  while (true) {
    std::size_t comma = line.find(',', start);
    if (comma == std::string::npos) {
      cells.push_back(line.substr(start));
      return cells;
    }
    cells.push_back(line.substr(start, comma - start));
    start = comma + 1;
  }
}

void CSVCellParsers::RequireCells(const std::vector<std::string>& cells, std::size_t count) {
  if (cells.size() < count)
    throw CellError("expected " + std::to_string(count) + " cells, found " + std::to_string(cells.size()));
}

// Only a truly empty cell is 0; one holding just spaces trims to nothing and throws, as do "12x"
// and numbers too large for int.
int CSVCellParsers::GetIntType(const std::string& s) {
  if (s.empty()) return 0;
  std::string t = Trim(s);
  const char* begin = t.data();
  const char* end = t.data() + t.size();
  // One sign at most: from_chars reads a minus itself, so a plus is taken off only before a digit.
  if (end - begin > 1 && *begin == '+' && begin[1] != '-') ++begin;
  int value = 0;
  auto [ptr, ec] = std::from_chars(begin, end, value);
  if (t.empty() || ec != std::errc() || ptr != end)
    throw CellError("cell \"" + s + "\" is not a whole number");
  return value;
}

float CSVCellParsers::GetFloatType(const std::string& s) {
  if (s.empty()) return 0;
  std::string t = Trim(s);
  const char* begin = t.data();
  const char* end = t.data() + t.size();
  if (end - begin > 1 && *begin == '+' && begin[1] != '-') ++begin;
  float value = 0;
  // In fixed form the parse of "1e3" stops at the e and is refused below; "inf" and "nan" do
  // parse, hence the isfinite test.
  auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::fixed);
  if (t.empty() || ec != std::errc() || ptr != end || !std::isfinite(value))
    throw CellError("cell \"" + s + "\" is not a number");
  return value;
}

bool CSVCellParsers::IsMemberNumber(const std::string& s, int& number) {
  // Cells are not trimmed: a number padded with white space names no member.
  if (s.empty() || std::isspace(static_cast<unsigned char>(s.front())) ||
      std::isspace(static_cast<unsigned char>(s.back())))
    return false;
  try {
    number = GetIntType(s);
  } catch (const CellError&) {
    return false;
  }
  return true;
}
