/*
 * Parses one sushi row and derives the vertical form of its Japanese name. The name is cut into
 * lines at line feeds, each line into UTF-8 characters, and the characters are joined again one
 * per line with rich-text tags for those that need special spacing or turning. The result is built
 * once, while the row is read.
 */
#include "game/data/SushiDataCell.h"

#include <algorithm>
#include <string_view>

namespace {

// The byte length of the UTF-8 sequence that starts with `lead`; stray bytes count as one character.
std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF7) return 4;
  // Leads from 0xF8 up also land here and count as one byte, like the continuation bytes that fall
  // through to the end.
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

std::vector<std::string> SplitCharacters(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size();) {
    // Cut to the bytes that remain, so a sequence broken off at the end of the text still yields a
    // last, shorter piece.
    std::size_t n = std::min(SequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  // The search resumes after the inserted text, so a replacement that contains `from` is not
  // replaced again.
  for (std::size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
    text.replace(pos, from.size(), to);
  return text;
}

bool IsSmallYaYuYo(const std::string& c) {
  return c == "ャ" || c == "ュ" || c == "ョ" || c == "ゃ" || c == "ゅ" || c == "ょ";
}
bool IsSmallTsu(const std::string& c) { return c == "ッ" || c == "っ"; }

constexpr std::string_view kSmallKanaPrefix = "<line-height=100%><space=1.2em>";

}  // namespace

void SushiDataCell::ReadString(const std::string& line) {
  std::vector<std::string> cells = Split(line);
  RequireCells(cells, 12);
  id = GetIntType(cells[0]);
  type = GetType<SushiType>(cells[1]);
  name_jp = cells[2];
  // The cell spells a line break as a backslash and an n; here it becomes a real line feed, which
  // MakeVerticalName splits on.
  name_jp_r = ReplaceAll(cells[3], "\\n", "\n");
  // Must come before the columns are made, so that a row without a broken-up name still gets one
  // column from its plain name.
  if (name_jp_r.empty()) name_jp_r = name_jp;
  name_jp_v = MakeVerticalName(name_jp_r);
  name_en = cells[4];
  layout = GetType<LayoutType>(cells[5]);
  texture = GetIntType(cells[6]);
  menu = GetIntType(cells[7]);
  dish = GetType<DishType>(cells[8]);
  appear_rate = GetType<AppearRate>(cells[9]);
  score = GetIntType(cells[10]);
  description = cells[11];
}

std::vector<std::string> SushiDataCell::MakeVerticalName(const std::string& lines) {
  std::vector<std::string> columns;
  std::size_t start = 0;
  while (true) {
    std::size_t feed = lines.find('\n', start);
    // Without a further line feed the count is npos, which takes the rest of the text. An empty
    // text thus gives one empty column, and a trailing line feed gives an empty last one.
    columns.push_back(MakeVerticalLine(lines.substr(start, feed == std::string::npos ? feed : feed - start)));
    if (feed == std::string::npos) return columns;
    start = feed + 1;
  }
}

// Small kana sit tight against the character above them, and the long-vowel mark turns to run down the
// column.
std::string SushiDataCell::MakeVerticalLine(const std::string& line) {
  std::vector<std::string> pieces;
  for (const std::string& c : SplitCharacters(line)) {
    const char* previousHeight = IsSmallYaYuYo(c) ? "<line-height=80%>"
                                 : IsSmallTsu(c)  ? "<line-height=70%>"
                                                  : nullptr;
    if (previousHeight) {
      // The tighter spacing has to open the preceding character's line, so it is added to a piece
      // already stored. "キャ" becomes "<line-height=80%>キ", then "ャ" behind the prefix that puts
      // the height back to 100%. A small kana that starts the line has nothing above it to
      // tighten.
      if (!pieces.empty()) pieces.back().insert(0, previousHeight);
      pieces.push_back(std::string(kSmallKanaPrefix) + c);
    } else if (c == "ー") {
      pieces.push_back("<space=-4.0em><rotate=-90>" + c + "</rotate>");
    } else {
      pieces.push_back(c);
    }
  }
  std::string joined;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) joined += '\n';
    joined += pieces[i];
  }
  return joined;
}
