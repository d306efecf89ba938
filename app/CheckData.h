#pragma once
// `--check-data` and the same check before the game starts.
#include <cstdio>
#include <string>

namespace app {

/// The folder of the tables the game reads.
std::string ShippedTableFolder(const std::string& programDir = "");
/// Checks the tables of `folder` and prints every problem to `out`; 0 when there is no error, else 1.
int CheckData(const std::string& folder, std::FILE* out);

}  // namespace app
