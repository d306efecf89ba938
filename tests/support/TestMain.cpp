// Test entry: a test that writes an error line it did not announce with ExpectLogError fails the run.
#include <gtest/gtest.h>

#include <cstdio>
#include <mutex>
#include <vector>

#include "engine/Log.h"
#include "engine/audio/AudioService.h"
#include "support/LogGuard.h"

namespace testing_support {
namespace {

struct Expected {
  std::string fragment;
  bool seen = false;
};

class ErrorWatcher : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override {
    std::lock_guard lock(mutex);
    expected.clear();
  }
  void OnTestEnd(const ::testing::TestInfo& info) override {
    std::lock_guard lock(mutex);
    std::string name = std::string(info.test_suite_name()) + "." + info.name();
    for (auto& line : unexpected) {
      std::fprintf(stderr, "[  FAILED  ] %s wrote an unexpected error line: %s\n", name.c_str(),
                   line.c_str());
      failed = true;
    }
    for (auto& e : expected)
      if (!e.seen) {
        std::fprintf(stderr, "[  FAILED  ] %s expected an error line containing: %s\n", name.c_str(),
                     e.fragment.c_str());
        failed = true;
      }
    unexpected.clear();
    expected.clear();
  }

  void OnError(const std::string& line) {
    std::lock_guard lock(mutex);
    for (auto& e : expected)
      if (line.find(e.fragment) != std::string::npos) {
        e.seen = true;
        return;
      }
    unexpected.push_back(line);
  }

  std::mutex mutex;
  std::vector<Expected> expected;
  std::vector<std::string> unexpected;
  bool failed = false;
};

ErrorWatcher* watcher = nullptr;

}  // namespace

void ExpectLogError(const std::string& fragment) {
  std::lock_guard lock(watcher->mutex);
  watcher->expected.push_back({fragment});
}

}  // namespace testing_support

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Death tests (a misuse stops a debug build) re-run their test in a fresh process: safe beside the
  // ad service's thread.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  engine::Log::SetEchoStdout(false);
  engine::AudioService::SetDefaultBackend(engine::AudioBackendKind::Recording);
  auto* w = new testing_support::ErrorWatcher();
  testing_support::watcher = w;
  ::testing::UnitTest::GetInstance()->listeners().Append(w);  // gtest owns it from here
  engine::Log::AddSink([w](engine::LogLevel level, const std::string& line) {
    if (level == engine::LogLevel::Error) w->OnError(line);
  });
  int result = RUN_ALL_TESTS();
  return result != 0 || w->failed ? 1 : 0;
}
