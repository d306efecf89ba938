#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/Analytics.h"
#include "engine/core/Runtime.h"

TEST(Analytics, EventsAreKeptAndAppendedAsJsonLines) {
  auto path = std::filesystem::temp_directory_path() / ("analytics-" + std::to_string(::getpid()) + ".jsonl");
  std::filesystem::remove(path);
  engine::Runtime rt;
  auto& analytics = rt.Service<engine::Analytics>();
  analytics.SetFile(path.string());
  analytics.CustomEvent("Play Data", {{"Clear Quest", 2}});
  analytics.CustomEvent("Note", {{"text", std::string("a \"b\"\n")}, {"ok", true}});
  ASSERT_EQ(analytics.Events().size(), 2u);
  std::ifstream in(path);
  std::string first, second;
  std::getline(in, first);
  std::getline(in, second);
  EXPECT_EQ(first, R"({"event":"Play Data","values":{"Clear Quest":2}})");
  EXPECT_EQ(second, R"({"event":"Note","values":{"ok":true,"text":"a \"b\"\n"}})");
  std::filesystem::remove(path);
}
