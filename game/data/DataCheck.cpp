/*
 * Checks the four game tables against each other and against the built content, and collects every
 * problem in one list. ReadFolder fetches the texts, and Check parses them with the game's own row
 * types and line rule, so what is checked is what the loader would keep. A Checker then runs the
 * rules that reach across tables, and the list is sorted by file and line. The checks need all
 * four tables, so an unreadable one ends the run early.
 */
#include "game/data/DataCheck.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "game/data/CSVData.h"
#include "game/data/ComboDataCell.h"
#include "game/data/QuestDataCell.h"
#include "game/data/StageDataCell.h"
#include "game/data/SushiDataCell.h"

namespace {

using Kind = SushiDataTypes::SushiType;
using Layout = SushiDataTypes::LayoutType;
using Rarity = SushiDataTypes::AppearRate;
using Stage = StageDataTypes::StageType;
using QuestType = QuestDataCell::QuestType;
using Problem = DataCheck::Problem;

// The loader's own line rule, so that line numbers are those the loader reports.
struct LineRule : CSVData<int, QuestDataCell> {
  using CSVData::SplitLines;
};
// Opens the protected Split, because a parsed row cannot tell an empty cell from a written 0.
struct CellRule : CSVCellParsers {
  using CSVCellParsers::Split;
};

template <class T>
std::string Name(T member) {
  return std::string(engine::Enum<T>::Name(member));
}
// Quest keys are plain ints; this overload is preferred to the template for them, so Read can name
// a key of any table.
std::string Name(int id) { return std::to_string(id); }

// A table as the loader leaves it: rows in the order their keys first occur, the last row of a key kept,
// each with the line it came from.
template <class Row>
struct Loaded {
  using Key = decltype(std::declval<Row>().GetKey());
  struct Entry {
    Key key;
    Row row;
    // Counted from 1, as in an editor.
    int line;
    std::vector<std::string> cells;
  };
  std::string file;
  std::vector<Entry> rows;

  // The pointer stays valid because the rows no longer change once Read has returned.
  const Entry* Find(Key key) const {
    for (const Entry& e : rows)
      if (e.key == key) return &e;
    return nullptr;
  }
};

template <class Row>
Loaded<Row> Read(const DataCheck::Table& table, std::vector<Problem>& out) {
  Loaded<Row> loaded;
  loaded.file = table.file;
  std::vector<std::string> lines = LineRule::SplitLines(table.text);
  // With fewer than two lines the loop below has nothing to read, so this is then the table's only
  // problem from reading.
  if (lines.size() < 2) out.push_back({table.file, 1, "the two header lines are missing"});
  for (std::size_t i = 2; i < lines.size(); ++i) {
    const int line = static_cast<int>(i) + 1;
    Row row;
    try {
      row.ReadString(lines[i]);
    } catch (const CellError& e) {
      // The loader gives up at the first bad row; going on here reports every bad line in one run.
      // The row is left out, so its key may be reported as missing as well.
      out.push_back({table.file, line, e.what()});
      continue;
    }
    std::vector<std::string> cells = CellRule::Split(lines[i]);
    auto key = row.GetKey();
    auto it =
        std::find_if(loaded.rows.begin(), loaded.rows.end(), [&](const auto& e) { return e.key == key; });
    if (it == loaded.rows.end()) {
      loaded.rows.push_back({key, std::move(row), line, std::move(cells)});
      continue;
    }
    out.push_back({table.file, line,
                   "the key " + Name(key) + " is also on line " + std::to_string(it->line) +
                       "; the game keeps this row",
                   true});
    // The loader puts the later row in the earlier one's place.
    *it = {key, std::move(row), line, std::move(cells)};
  }
  return loaded;
}

// Holds the loaded tables itself but only refers to the content and the problem list, so it must
// not outlive the call to Check.
struct Checker {
  const DataCheck::Content& content;
  std::vector<Problem>& out;
  Loaded<SushiDataCell> sushi;
  Loaded<StageDataCell> stages;
  Loaded<ComboDataCell> combos;
  Loaded<QuestDataCell> quests;

  void Add(const std::string& file, int line, std::string reason) {
    out.push_back({file, line, std::move(reason)});
  }

  void Sushi() {
    for (Kind kind : engine::Enum<Kind>::Members())
      if (!sushi.Find(kind))
        Add(sushi.file, 1, "no row for the kind " + Name(kind) + "; the collection lists every kind");
    for (const auto& e : sushi.rows) {
      const SushiDataCell& row = e.row;
      // Without a pictureCount function there are 0 pictures and every texture is out of range.
      // With 12 pictures, 0 to 11 are valid and 12 is reported.
      const int pictures = content.pictureCount ? content.pictureCount(row.layout) : 0;
      if (row.texture < 0 || row.texture >= pictures)
        Add(sushi.file, e.line,
            "texture " + std::to_string(row.texture) + " is outside the " + std::to_string(pictures) +
                " pictures of the layout " + Name(row.layout) +
                (pictures > 0 ? " (0 to " + std::to_string(pictures - 1) + ")" : ""));
      // ComboData::GetScore throws for a rarity without a row, so a gap here would only show
      // during play.
      if (!combos.Find(row.appear_rate))
        Add(sushi.file, e.line,
            Name(row.type) + " has the rarity " + Name(row.appear_rate) + ", which " + combos.file +
                " has no row for");
    }
  }

  // An empty cell parses as 0 points, so the raw cells are examined. The cell index equals the
  // number of pieces, since score2 is read from cell 2 and score6 from cell 6.
  void Combos() {
    for (const auto& e : combos.rows)
      for (int pieces = 2; pieces <= 6; ++pieces)
        if (static_cast<std::size_t>(pieces) < e.cells.size() && e.cells[pieces].empty())
          Add(combos.file, e.line,
              "no points for " + std::to_string(pieces) + " pieces of " + Name(e.key) +
                  " (the cell is empty)");
  }

  void Stages() {
    for (Stage stage : engine::Enum<Stage>::Members())
      if (!stages.Find(stage)) Add(stages.file, 1, "no row for the stage " + Name(stage));
    // The rows are in file order, so front is the first stage; an empty table has none to look at.
    if (!stages.rows.empty() && stages.rows.front().row.scene != "Stage01")
      Add(stages.file, stages.rows.front().line,
          "the first stage's scene is \"" + stages.rows.front().row.scene +
              "\", not \"Stage01\", the one stage the map shows before the first play");
    for (const auto& e : stages.rows) StageRow(e);
  }

  void StageRow(const Loaded<StageDataCell>::Entry& e) {
    const StageDataCell& row = e.row;
    auto add = [&](const std::string& reason) { Add(stages.file, e.line, reason); };
    // Without a stageOfScene function every scene counts as not built.
    std::optional<Stage> built = content.stageOfScene ? content.stageOfScene(row.scene) : std::nullopt;
    if (!built)
      add("the scene \"" + row.scene + "\" is built by no content");
    else if (*built != row.type)
      add("the scene \"" + row.scene + "\" is built for " + Name(*built) +
          ", so its plays take that row, not " + Name(row.type) + "'s");
    // The column names travel with the values so that a message can say which cell to mend.
    const std::pair<const char*, Kind> kinds[] = {{"normal1", row.normal1},
                                                  {"normal2", row.normal2},
                                                  {"rare1", row.rare1},
                                                  {"superrare1", row.superrare1}};
    for (const auto& [column, kind] : kinds)
      if (!sushi.Find(kind))
        add(std::string(column) + " names " + Name(kind) + ", which " + sushi.file + " has no row for");

    if (row.game_time <= 0) add("game_time is " + std::to_string(row.game_time) + "; a play needs time");
    if (row.ex_game_time <= 0)
      add("ex_game_time is " + std::to_string(row.ex_game_time) + "; extra time needs time");
    if (row.lane_speed1 <= 0) add("lane_speed1 is not above 0; the upper lane would not bring sushi");
    if (row.lane_speed2 <= 0) add("lane_speed2 is not above 0; the lower lane would not bring sushi");

    // The three events come in falling order of the time left, each wait longer than the append lane's
    // display of the rare kind, which ends as the event starts.
    const std::pair<const char*, int> times[] = {{"game_time", row.game_time},
                                                 {"event_time1", row.event_time1},
                                                 {"event_time2", row.event_time2},
                                                 {"event_time3", row.event_time3}};
    // Compares each time with the one before it. With a display of 5 s, times of 60, 40 and 37
    // leave gaps of 20 and 3, and the second is reported; a gap of exactly 5 is reported too.
    for (int i = 1; i < 4; ++i) {
      const int gap = times[i - 1].second - times[i].second;
      const std::string pair = std::string(times[i].first) + " (" + std::to_string(times[i].second) + ") ";
      if (gap <= 0)
        add(pair + "is not below " + times[i - 1].first + " (" + std::to_string(times[i - 1].second) +
            "): the events must come in falling order");
      else if (static_cast<float>(gap) <= content.appendDisplay)
        add(pair + "is only " + std::to_string(gap) + " s after " + times[i - 1].first +
            ", not longer than the append lane's display of " + Short(content.appendDisplay) + " s");
    }
    // The last time is enough to test: in falling order the earlier ones lie above it, and a wrong
    // order is reported already.
    if (row.event_time3 < 0) add("event_time3 is below 0: the fever would never come");
  }

  // A stream drops trailing zeros: 2.5 prints as "2.5", where std::to_string would give
  // "2.500000".
  static std::string Short(float seconds) {
    std::ostringstream s;
    s << seconds;
    return s.str();
  }

  // A stage is open when no quest unlocks it, or once the first quest that does is complete.
  void Quests() {
    for (const auto& e : quests.rows) {
      const QuestDataCell& q = e.row;
      auto add = [&](const std::string& reason) { Add(quests.file, e.line, reason); };
      if (!stages.Find(q.stage))
        add("the quest is played on " + Name(q.stage) + ", which " + stages.file + " has no row for");
      // The quest's type decides which reward counts: get_stage matters only for Stage, get_sushi
      // only for Menu.
      if (q.type == QuestType::Stage && !stages.Find(q.get_stage))
        add("the quest unlocks " + Name(q.get_stage) + ", which " + stages.file + " has no row for");
      if (q.type == QuestType::Menu && !sushi.Find(q.get_sushi))
        add("the quest gives " + Name(q.get_sushi) + ", which " + sushi.file + " has no row for");
    }
    QuestChain();
  }

  // Takes the first such quest in table order, as later ones cannot make the stage open sooner;
  // null means that no quest locks the stage.
  const Loaded<QuestDataCell>::Entry* Unlocker(Stage stage) const {
    for (const auto& e : quests.rows)
      if (e.row.type == QuestType::Stage && e.row.get_stage == stage) return &e;
    return nullptr;
  }

  // The map offers the first quest not complete, at its stage's button; a quest on a stage that is still
  // locked then can never be played, and the chain stops there.
  void QuestChain() {
    // Keys of the quests completed so far in the walk below; open reads it by reference, so its
    // answer changes as the walk goes on.
    std::set<int> complete;
    auto open = [&](Stage stage) {
      const auto* unlocker = Unlocker(stage);
      return stages.Find(stage) && (!unlocker || complete.count(unlocker->key));
    };
    for (const auto& first : stages.rows)
      if (first.row.scene == "Stage01" && !open(first.row.type)) {
        // The stage has a row, so it can only be closed because of an unlocking quest, which makes
        // Unlocker non-null here. This holds as long as a row's type is its key.
        Add(stages.file, first.line,
            Name(first.row.type) + " is the first stage, but quest " + Name(Unlocker(first.row.type)->key) +
                " has to unlock it; no first play can be made");
        // Without a first play the rest of the chain is out of reach, and going on would only
        // repeat that.
        return;
      }
    // Each quest that can be played is taken as completed. If quest 1 on an open stage unlocks
    // another, quest 2 may be played there; a quest that unlocks its own stage stops the walk.
    for (const auto& e : quests.rows) {
      if (!open(e.row.stage)) {
        Add(quests.file, e.line,
            "quest " + Name(e.key) + " is played on " + Name(e.row.stage) +
                ", which is still locked when the map offers it; no later quest can be completed");
        // Leaves only this loop, so that the stages still locked are listed below.
        break;
      }
      complete.insert(e.key);
    }
    for (const auto& e : stages.rows)
      if (!open(e.row.type))
        Add(stages.file, e.line,
            Name(e.row.type) + " is never unlocked: quest " + Name(Unlocker(e.row.type)->key) +
                ", which unlocks it, can never be completed");
  }
};

}  // namespace

std::string DataCheck::Problem::Text() const {
  return file + ":" + std::to_string(line) + ": " + (warning ? "warning: " : "") + reason;
}

std::vector<DataCheck::Problem> DataCheck::Check(const Tables& tables, const Content& content) {
  std::vector<Problem> out;
  // Without all four tables the checks across them would only repeat that one is missing.
  for (const Table* t : {&tables.sushi, &tables.stage, &tables.combo, &tables.quest})
    if (!t->readable) out.push_back({t->file, 1, "the table cannot be read"});
  if (!out.empty()) return out;
  // Braced initialisers run from left to right, so the tables are read in this order. Each Read
  // adds its problems to the same list the Checker then extends.
  Checker check{content,
                out,
                Read<SushiDataCell>(tables.sushi, out),
                Read<StageDataCell>(tables.stage, out),
                Read<ComboDataCell>(tables.combo, out),
                Read<QuestDataCell>(tables.quest, out)};
  check.Sushi();
  check.Stages();
  check.Combos();
  check.Quests();
  // File order, then line order, so that a designer walks each table from the top.
  std::map<std::string, int> fileOrder;
  // The tables' order here, not the alphabet, decides which file comes first.
  for (const Table* t : {&tables.sushi, &tables.stage, &tables.combo, &tables.quest})
    fileOrder.emplace(t->file, static_cast<int>(fileOrder.size()));
  // A stable sort keeps problems on the same line in the order they were found.
  std::stable_sort(out.begin(), out.end(), [&](const Problem& a, const Problem& b) {
    return std::pair(fileOrder[a.file], a.line) < std::pair(fileOrder[b.file], b.line);
  });
  return out;
}

DataCheck::Tables DataCheck::ReadFolder(const std::string& folder) {
  auto read = [&](const char* name) {
    Table t;
    t.file = folder + "/" + name;
    // Binary mode hands the line ends over unchanged, so SplitLines sees the file's own CR and LF.
    std::ifstream in(t.file, std::ios::binary);
    // Tells only whether the file opened: an empty file is readable and is reported later for its
    // missing header lines.
    t.readable = static_cast<bool>(in);
    std::ostringstream text;
    text << in.rdbuf();
    t.text = text.str();
    return t;
  };
  // The names are matched to the members of Tables by position, so the order of kFiles must follow
  // theirs.
  return {read(kFiles[0]), read(kFiles[1]), read(kFiles[2]), read(kFiles[3])};
}

// Warnings alone, such as a repeated key, do not count, and an empty list gives false.
bool DataCheck::HasErrors(const std::vector<Problem>& problems) {
  return std::any_of(problems.begin(), problems.end(), [](const Problem& p) { return !p.warning; });
}
