// The check of the four tables: one broken copy of the shipped tables per kind of problem, and the shipped
// tables themselves.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "content/Content.h"
#include "game/data/DataCheck.h"

namespace {

// The shipped tables under their plain file names.
DataCheck::Tables Shipped() {
  // Problem texts begin with the table's file name, so the folder is cut off to keep the expected
  // strings the same wherever the assets lie. A name without a slash stays whole, because rfind
  // then gives npos and npos + 1 wraps to 0.
  DataCheck::Tables tables = DataCheck::ReadFolder(content::AssetFolder() + "/tables");
  for (DataCheck::Table* t : {&tables.sushi, &tables.stage, &tables.combo, &tables.quest})
    t->file = t->file.substr(t->file.rfind('/') + 1);
  return tables;
}

// A line feed at the very end adds no empty entry, but a blank line before it does: "a\n" gives
// one line and "a\n\n" gives two.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Puts a line feed after every line, the last one too, so a text that went through Lines and
// Joined can have further rows appended directly.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Cell `column` of line `line` (from 1) set to `value`.
void SetCell(DataCheck::Table& table, int line, int column, const std::string& value) {
  std::vector<std::string> lines = Lines(table.text);
  std::vector<std::string> cells(1);
  // Every comma parts two cells, quoted or not, and empty cells are kept, so the later columns
  // hold their places.
  for (char c : lines.at(line - 1)) {
    if (c == ',')
      cells.emplace_back();
    else
      cells.back().push_back(c);
  }
  // Widens a row that is too short for the column, with empty cells in between; a longer row keeps
  // its length.
  cells.resize(std::max<std::size_t>(cells.size(), column + 1));
  cells[column] = value;
  std::string joined;
  for (std::size_t i = 0; i < cells.size(); ++i) joined += (i ? "," : "") + cells[i];
  lines[line - 1] = joined;
  table.text = Joined(lines);
}

// The lines below move up by one, so an expected line number in the same table must be counted
// after the removal. The cases here remove a table's last row, which leaves the other rows where
// they were.
void RemoveLine(DataCheck::Table& table, int line) {
  std::vector<std::string> lines = Lines(table.text);
  lines.erase(lines.begin() + (line - 1));
  table.text = Joined(lines);
}

// Turns the problems into plain strings so that the matchers can compare them and a failure prints
// readable lines.
std::vector<std::string> Texts(const std::vector<DataCheck::Problem>& problems) {
  std::vector<std::string> out;
  for (const auto& p : problems) out.push_back(p.Text());
  return out;
}

// Also the base for the cases below: since the unbroken tables give no problem at all, whatever a
// broken copy reports comes from its one change.
TEST(DataCheckTest, ShippedTablesAreClean) {
  const auto problems = DataCheck::Check(Shipped(), content::TableContent());
  EXPECT_THAT(Texts(problems), testing::IsEmpty());
}

// One way to break the tables and one text the check must then report. The flag says whether the
// whole list of problems counts as an error; only the repeated key sets it to false, as it gives
// just a warning.
struct Case {
  const char* what;
  std::function<void(DataCheck::Tables&)> breakIt;
  std::string expected;
  bool error = true;
};

TEST(DataCheckTest, EachBrokenCopyReportsItsLine) {
  using T = DataCheck::Tables;
  const Case cases[] = {
      {"a number cell that is no number", [](T& t) { SetCell(t.sushi, 3, 6, "x"); },
       "sushi.csv:3: cell \"x\" is not a whole number"},
      {"a short row", [](T& t) { t.stage.text += "4,Stage04\n"; }, "stage.csv:6: expected 20 cells, found 2"},
      {"a blank line at the end", [](T& t) { t.quest.text += "\n"; },
       "quest.csv:13: expected 6 cells, found 1"},
      {"a member the enumeration lacks", [](T& t) { SetCell(t.combo, 4, 1, "n1"); },
       "combo.csv:4: \"n1\" is no member of AppearRate"},
      {"a table that is not there", [](T& t) { t.combo.readable = false; },
       "combo.csv:1: the table cannot be read"},
      {"a kind without a row", [](T& t) { RemoveLine(t.sushi, 14); },
       "sushi.csv:1: no row for the kind Kappa; the collection lists every kind"},
      {"a stage naming a kind without a row", [](T& t) { RemoveLine(t.sushi, 14); },
       "stage.csv:5: normal1 names Kappa, which sushi.csv has no row for"},
      {"a quest giving a kind without a row", [](T& t) { RemoveLine(t.sushi, 14); },
       "quest.csv:7: the quest gives Kappa, which sushi.csv has no row for"},
      {"a picture the layout does not have", [](T& t) { SetCell(t.sushi, 3, 6, "8"); },
       "sushi.csv:3: texture 8 is outside the 8 pictures of the layout Normal (0 to 7)"},
      {"a negative picture", [](T& t) { SetCell(t.sushi, 6, 6, "-1"); },
       "sushi.csv:6: texture -1 is outside the 2 pictures of the layout Gunkan (0 to 1)"},
      {"no play time", [](T& t) { SetCell(t.stage, 3, 9, "0"); },
       "stage.csv:3: game_time is 0; a play needs time"},
      {"no extra time", [](T& t) { SetCell(t.stage, 3, 13, "-5"); },
       "stage.csv:3: ex_game_time is -5; extra time needs time"},
      {"a lane that stands still", [](T& t) { SetCell(t.stage, 4, 17, "0"); },
       "stage.csv:4: lane_speed2 is not above 0; the lower lane would not bring sushi"},
      {"events out of order", [](T& t) { SetCell(t.stage, 3, 11, "55"); },
       "stage.csv:3: event_time2 (55) is not below event_time1 (50): the events must come in falling order"},
      {"a gap within the display", [](T& t) { SetCell(t.stage, 4, 10, "58"); },
       "stage.csv:4: event_time1 (58) is only 2 s after game_time, not longer than the append lane's display "
       "of 2 s"},
      {"a fever that never comes", [](T& t) { SetCell(t.stage, 5, 12, "-1"); },
       "stage.csv:5: event_time3 is below 0: the fever would never come"},
      {"a scene no content builds", [](T& t) { SetCell(t.stage, 5, 1, "Stage04"); },
       "stage.csv:5: the scene \"Stage04\" is built by no content"},
      {"a scene built for another stage", [](T& t) { SetCell(t.stage, 4, 1, "Stage03"); },
       "stage.csv:4: the scene \"Stage03\" is built for Okinawa, so its plays take that row, not Hokkaido's"},
      {"a first stage that is not Stage01", [](T& t) { SetCell(t.stage, 3, 1, "Stage02"); },
       "stage.csv:3: the first stage's scene is \"Stage02\", not \"Stage01\", the one stage the map shows "
       "before "
       "the first play"},
      {"a rarity without a combo row", [](T& t) { RemoveLine(t.combo, 6); },
       "sushi.csv:7: Uni has the rarity SR1, which combo.csv has no row for"},
      {"a piece count without points", [](T& t) { SetCell(t.combo, 4, 4, ""); },
       "combo.csv:4: no points for 4 pieces of N1 (the cell is empty)"},
      {"a stage without a row", [](T& t) { RemoveLine(t.stage, 5); },
       "stage.csv:1: no row for the stage Okinawa"},
      {"a quest on a stage without a row", [](T& t) { RemoveLine(t.stage, 5); },
       "quest.csv:9: the quest is played on Okinawa, which stage.csv has no row for"},
      {"a quest unlocking a stage without a row", [](T& t) { RemoveLine(t.stage, 5); },
       "quest.csv:8: the quest unlocks Okinawa, which stage.csv has no row for"},
      {"a quest on a stage still locked", [](T& t) { SetCell(t.quest, 3, 3, "Hokkaido"); },
       "quest.csv:3: quest 1 is played on Hokkaido, which is still locked when the map offers it; no later "
       "quest "
       "can be completed"},
      {"a stage the chain never unlocks", [](T& t) { SetCell(t.quest, 3, 3, "Hokkaido"); },
       "stage.csv:4: Hokkaido is never unlocked: quest 2, which unlocks it, can never be completed"},
      {"a first stage behind a quest", [](T& t) { SetCell(t.quest, 4, 5, "Tsukiji"); },
       "stage.csv:3: Tsukiji is the first stage, but quest 2 has to unlock it; no first play can be made"},
      {"a key twice", [](T& t) { t.quest.text += "10,Menu,1,Okinawa,Buri,\n"; },
       "quest.csv:13: warning: the key 10 is also on line 12; the game keeps this row", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each case, so that one break cannot add to the next.
    DataCheck::Tables tables = Shipped();
    c.breakIt(tables);
    const auto problems = DataCheck::Check(tables, content::TableContent());
    // Only asks that the text is among the problems, because one change can cause several.
    // Removing the Kappa row is reported for the sushi, stage and quest tables, and each report
    // has a case of its own.
    EXPECT_THAT(Texts(problems), testing::Contains(c.expected));
    EXPECT_EQ(DataCheck::HasErrors(problems), c.error);
  }
}

TEST(DataCheckTest, ReportsEveryProblemAtOnceInFileOrder) {
  DataCheck::Tables tables = Shipped();
  SetCell(tables.quest, 5, 2, "many");
  SetCell(tables.stage, 3, 16, "-1");
  SetCell(tables.sushi, 5, 6, "99");
  SetCell(tables.sushi, 4, 6, "98");
  EXPECT_THAT(
      Texts(DataCheck::Check(tables, content::TableContent())),
      testing::ElementsAre("sushi.csv:4: texture 98 is outside the 8 pictures of the layout Normal (0 to 7)",
                           "sushi.csv:5: texture 99 is outside the 8 pictures of the layout Normal (0 to 7)",
                           "stage.csv:3: lane_speed1 is not above 0; the upper lane would not bring sushi",
                           "quest.csv:5: cell \"many\" is not a whole number"));
}

}  // namespace
