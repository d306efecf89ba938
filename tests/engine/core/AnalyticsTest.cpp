/*
 * Checks that analytics events are both kept in memory and appended to a file as one JSON object
 * per line. Each test points the service at its own file in the temp folder, sends events and
 * reads the result back. The three cases are a fresh file, a file whose last line was cut short,
 * and a path that is a named pipe.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Analytics.h"
#include "engine/core/Runtime.h"
#include "support/LogGuard.h"

TEST(Analytics, EventsAreKeptAndAppendedAsJsonLines) {
  // The process id in the name keeps test runs going on at the same time apart. Events are
  // appended, so a leftover file must go first or its lines would be read as the first ones.
  auto path = std::filesystem::temp_directory_path() / ("analytics-" + std::to_string(::getpid()) + ".jsonl");
  std::filesystem::remove(path);
  engine::Runtime rt;
  auto& analytics = rt.Service<engine::Analytics>();
  analytics.SetFile(path.string());
  analytics.CustomEvent("Play Data", {{"Clear Quest", 2}});
  analytics.CustomEvent("Note", {{"text", std::string("a \"b\"\n")}, {"ok", true}});
  ASSERT_EQ(analytics.Events().size(), 2u);
  // The service is still alive here, so an event has to reach the file by the time CustomEvent
  // returns.
  std::ifstream in(path);
  std::string first, second;
  std::getline(in, first);
  std::getline(in, second);
  EXPECT_EQ(first, R"({"event":"Play Data","values":{"Clear Quest":2}})");
  // Keys come out sorted, ok before text, although they were given the other way round. The
  // newline in the value is escaped, which keeps the event on one line.
  EXPECT_EQ(second, R"({"event":"Note","values":{"ok":true,"text":"a \"b\"\n"}})");
  std::filesystem::remove(path);
}

TEST(Analytics, ALineTornByAKilledRunIsClosedBeforeTheNextEvent) {
  auto path =
      std::filesystem::temp_directory_path() / ("analytics-torn-" + std::to_string(::getpid()) + ".jsonl");
  // The temporary stream closes at the end of this statement, so the unfinished second line is on
  // disk before the service sees the file.
  std::ofstream(path) << "{\"event\":\"Play Data\",\"values\":{\"Clear Quest\":1}}\n{\"event\":\"Pla";
  engine::Runtime rt;
  auto& analytics = rt.Service<engine::Analytics>();
  analytics.SetFile(path.string());
  analytics.CustomEvent("Play Data", {{"Clear Quest", 2}});
  analytics.CustomEvent("Play Data", {{"Clear Quest", 3}});
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // The torn piece stays as a line of its own, and no blank line appears before the second new
  // event.
  EXPECT_EQ(lines, (std::vector<std::string>{R"({"event":"Play Data","values":{"Clear Quest":1}})",
                                             R"({"event":"Pla)",
                                             R"({"event":"Play Data","values":{"Clear Quest":2}})",
                                             R"({"event":"Play Data","values":{"Clear Quest":3}})"}));
  std::filesystem::remove(path);
}

TEST(Analytics, APipeInTheFilesPlaceNeverBlocks) {
  testing_support::ExpectLogError("cannot append to");
  auto path =
      std::filesystem::temp_directory_path() / ("analytics-pipe-" + std::to_string(::getpid()) + ".jsonl");
  std::filesystem::remove(path);
  // Opening a pipe for writing normally waits for a reader, and none ever comes here, so a plain
  // open would hang the test.
  ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
  engine::Runtime rt;
  auto& analytics = rt.Service<engine::Analytics>();
  analytics.SetFile(path.string());
  analytics.CustomEvent("Play Data", {{"Clear Quest", 2}});
  analytics.CustomEvent("Play Data", {{"Clear Quest", 3}});
  // Events that could not be written are still kept in memory.
  EXPECT_EQ(analytics.Events().size(), 2u);
  std::filesystem::remove(path);
}
