#pragma once
// Reads a table component from text given in the test, as the data scene would read its file.
#include <memory>
#include <string>

#include "engine/Assets.h"
#include "engine/core/Runtime.h"

namespace table_test {

inline constexpr const char* kHeader = "columns\ncomments\n";

/// Adds a table of type Table with `text` as its file and runs the frame in which it reads itself.
template <class Table>
Table& LoadTable(engine::Runtime& rt, const std::string& text, const std::string& path = "tables/test.csv") {
  Table& table = rt.CreateObject("Table").AddComponent<Table>();
  table.fileData = std::make_shared<engine::TextAsset>(engine::TextAsset{path, text});
  rt.Step(1.0f / 60);
  return table;
}

}  // namespace table_test
