#pragma once
// The designers' check of the four tables: reads them as the game would, but goes on past a bad row, and
// checks what the loader cannot see (names no table defines, stages the lanes or the map cannot run, quest
// chains that stop). Every problem is one line "file:line: reason"; the game refuses to start on errors.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/data/StageDataTypes.h"
#include "game/data/SushiDataTypes.h"

class DataCheck {
 public:
  /// One table's text and the name it is reported under; `readable` false for a file that is not there.
  struct Table {
    std::string file;
    std::string text;
    bool readable = true;
  };
  struct Tables {
    Table sushi, stage, combo, quest;
  };
  /// What the game's content offers the tables.
  struct Content {
    /// Pictures of a layout's template, which a sushi row's `texture` indexes.
    std::function<int(SushiDataTypes::LayoutType)> pictureCount;
    /// The stage a stage scene is built for; none for a scene no content builds.
    std::function<std::optional<StageDataTypes::StageType>(const std::string&)> stageOfScene;
    /// Seconds of the append lane's display of a rare kind.
    float appendDisplay = 0;
  };
  struct Problem {
    std::string file;
    int line = 0;  // 1 for a table as a whole
    std::string reason;
    bool warning = false;

    /// "file:line: reason", with "warning: " before the reason of a warning.
    std::string Text() const;
  };

  static constexpr const char* kFiles[4] = {"sushi.csv", "stage.csv", "combo.csv", "quest.csv"};

  /// Every problem of the tables, in file order.
  static std::vector<Problem> Check(const Tables& tables, const Content& content);
  /// The four tables of a folder (`folder`/sushi.csv ...).
  static Tables ReadFolder(const std::string& folder);
  static bool HasErrors(const std::vector<Problem>& problems);
};
