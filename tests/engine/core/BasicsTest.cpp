/*
 * Covers three small engine helpers: enum reflection, the random generator and the mapping from
 * locale names to languages. They share no state, so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Application.h"
#include "engine/EnumReflect.h"
#include "engine/Random.h"

namespace {

// Apple is 0 and Plum follows Pear as 5, so the values have a gap from 1 to 3.
ENGINE_ENUM(Fruit, Apple, Pear = 4, Plum)

struct Holder {
  ENGINE_NESTED_ENUM(Kind, First, Second)
};

TEST(EnumReflect, CountsNamesAndValues) {
  // Counts the members, not the span of their values, so the gap does not matter. Parse is
  // case-sensitive and gives an empty result for an unknown name.
  EXPECT_EQ(engine::Enum<Fruit>::Count(), 3);
  EXPECT_EQ(engine::Enum<Fruit>::Name(Fruit::Plum), "Plum");
  EXPECT_EQ(engine::Enum<Fruit>::Parse("Pear"), Fruit::Pear);
  EXPECT_EQ(static_cast<int>(Fruit::Plum), 5);
  EXPECT_FALSE(engine::Enum<Fruit>::Parse("pear"));
  EXPECT_FALSE(engine::Enum<Fruit>::IsMember(1));
  EXPECT_EQ(engine::Enum<Holder::Kind>::Count(), 2);
  EXPECT_EQ(engine::Enum<Holder::Kind>::Name(Holder::Kind::Second), "Second");
}

TEST(Random, RangesAndStateRestore) {
  engine::Random r(42);
  for (int i = 0; i < 1000; ++i) {
    int n = r.Range(0, 3);
    EXPECT_GE(n, 0);
    // The integer range leaves out its upper bound, while the float range may reach it. An empty
    // integer range such as 5 to 5 returns its lower bound.
    EXPECT_LT(n, 3);
    float f = r.Range(-1.0f, 1.0f);
    EXPECT_GE(f, -1.0f);
    EXPECT_LE(f, 1.0f);
  }
  EXPECT_EQ(r.Range(5, 5), 5);
  auto saved = r.GetState();
  int a = r.Range(0, 1000000);
  r.SetState(saved);
  EXPECT_EQ(r.Range(0, 1000000), a);
  // A point in the sequence, kept as the seed and the draws since, is reached again from nothing.
  engine::Random::Position at = r.GetPosition();
  std::vector<int> next;
  for (int i = 0; i < 5; ++i) next.push_back(r.Range(0, 1000000));
  // Starts from a different seed, so matching draws prove that SetPosition replaces the seed as
  // well.
  engine::Random other(99);
  other.SetPosition(at);
  for (int n : next) EXPECT_EQ(other.Range(0, 1000000), n);
  // Both have drawn five numbers since the saved point, so their positions agree again.
  EXPECT_EQ(other.GetPosition(), r.GetPosition());
}

TEST(Application, LanguageFromLocale) {
  using engine::SystemLanguage;
  // The language is recognised with or without an encoding suffix; C, POSIX and an empty locale
  // name no language and give Unknown.
  struct Case {
    const char* locale;
    SystemLanguage lang;
  } cases[] = {{"ja_JP.UTF-8", SystemLanguage::Japanese}, {"en_US.UTF-8", SystemLanguage::English},
               {"fr_FR", SystemLanguage::French},         {"C", SystemLanguage::Unknown},
               {"POSIX", SystemLanguage::Unknown},        {"", SystemLanguage::Unknown}};
  for (auto& c : cases) EXPECT_EQ(engine::Application::LanguageFromLocale(c.locale), c.lang) << c.locale;
}

}  // namespace
