/*
 * Loads the UnitGallery scene, lets it run, then counts what hangs under its Gallery object:
 * twelve differently named single units, and joined units of 3, 5 and 7.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "content/Content.h"
#include "engine/core/Runtime.h"
#include "game/units/ActionSushi.h"
#include "game/units/UnitSushi.h"

namespace {

TEST(UnitGallery, ShowsEveryKindAndUnitsOfThreeFiveAndSevenPieces) {
  engine::Runtime rt;
  content::RegisterContent(rt);
  rt.scenes.Register("Map", [](engine::Scene&) {});
  ASSERT_TRUE(rt.scenes.LoadImmediately("UnitGallery"));
  // 150 frames of 1/60 are 2.5 seconds of play.
  for (int i = 0; i < 150; ++i) rt.Step(1.0f / 60);

  engine::SceneObject* gallery = rt.Find("Gallery");
  ASSERT_TRUE(gallery);
  std::map<std::string, int> singles;
  // A multiset keeps repeats, so a second unit of 3 would fail the last check.
  std::multiset<int> joined;
  for (engine::SceneObject* child : gallery->Children()) {
    UnitSushi* unit = child->GetComponent<UnitSushi>();
    ASSERT_TRUE(unit);
    int pieces = 0;
    for (engine::SceneObject* part : child->Children())
      pieces += part->GetComponent<ActionSushi>() != nullptr;
    // A unit of 3 has three ActionSushi children, while those of 5 and 7 have one.
    EXPECT_EQ(pieces, unit->combo < 5 ? unit->combo : 1);
    EXPECT_TRUE(unit->jointObj.empty());
    if (unit->combo == 1)
      ++singles[child->name];
    else
      joined.insert(unit->combo);
  }
  EXPECT_EQ(singles.size(), 12u);
  for (const auto& [name, count] : singles) EXPECT_EQ(count, 1) << name;
  EXPECT_EQ(joined, (std::multiset<int>{3, 5, 7}));
}

}  // namespace
