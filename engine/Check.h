#pragma once
// ENGINE_CHECK(condition, fix): a misuse of the engine. `fix` tells the caller what to do instead.
// Debug builds (the test build) print the message and abort, so a death test can pin it; release builds log
// it once per call site as an error and go on.
#include <atomic>
#include <string>

namespace engine {

[[gnu::cold]] void CheckFailed(const char* condition, const std::string& fix, const char* file, int line,
                               std::atomic<bool>& reported);

}  // namespace engine

#define ENGINE_CHECK(condition, fix)                                                     \
  do {                                                                                   \
    if (!(condition)) [[unlikely]] {                                                     \
      static std::atomic<bool> engineCheckReported{false};                               \
      ::engine::CheckFailed(#condition, (fix), __FILE__, __LINE__, engineCheckReported); \
    }                                                                                    \
  } while (0)
