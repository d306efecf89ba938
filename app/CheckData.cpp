/*
 * Locates the tables below the asset folder and checks a folder of them against the content; every
 * problem is printed, but only errors turn the result into 1.
 */
#include "app/CheckData.h"

#include "content/Content.h"
#include "game/data/DataCheck.h"

namespace app {

std::string ShippedTableFolder(const std::string& programDir) {
  return content::AssetFolder(programDir) + "/tables";
}

int CheckData(const std::string& folder, std::FILE* out) {
  const std::vector<DataCheck::Problem> problems =
      DataCheck::Check(DataCheck::ReadFolder(folder), content::TableContent());
  for (const DataCheck::Problem& p : problems) std::fprintf(out, "%s\n", p.Text().c_str());
  return DataCheck::HasErrors(problems) ? 1 : 0;
}

}  // namespace app
