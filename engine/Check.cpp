/*
 * Reports a failed ENGINE_CHECK as one message with the place, the advice and the condition.
 */
#include "engine/Check.h"

#include <cstdio>
#include <cstdlib>

#include "engine/Log.h"

namespace engine {

void CheckFailed(const char* condition, const std::string& fix, const char* file, int line,
                 std::atomic<bool>& reported) {
  std::string message = std::string(file) + ":" + std::to_string(line) + ": " + fix + " (" + condition + ")";
#ifndef NDEBUG
  (void)reported;
  std::fprintf(stderr, "Engine misuse: %s\n", message.c_str());
  std::fflush(stderr);
  std::abort();
#else
  // exchange returns the old value, so only the first of several racing threads logs.
  if (!reported.exchange(true)) Log::Error("Engine misuse: " + message);
#endif
}

}  // namespace engine
