#pragma once
// The runtime's log: each line goes to its backend, which is the process log (Log) unless another is set.
// Code that has a runtime at hand logs through it, so that a run can be given a backend of its own.
#include <array>
#include <cstddef>
#include <string>

#include "engine/Log.h"

namespace engine {

class Runtime;

class LogBackend {
 public:
  virtual ~LogBackend() = default;
  virtual void Write(LogLevel level, const std::string& line) = 0;
};

/// Counts the lines by level and keeps none of them: for runs that log a great deal and read none of it.
class CountingLogBackend : public LogBackend {
 public:
  void Write(LogLevel level, const std::string&) override { ++counts_[static_cast<std::size_t>(level)]; }
  std::size_t Count(LogLevel level) const { return counts_[static_cast<std::size_t>(level)]; }
  std::size_t Total() const { return counts_[0] + counts_[1] + counts_[2]; }
  void Reset() { counts_ = {}; }

 private:
  std::array<std::size_t, 3> counts_{};
};

class LogService {
 public:
  explicit LogService(Runtime&) {}

  /// Lines go to `backend` from now on (it must outlive its use); null gives them back to the process log.
  void UseBackend(LogBackend* backend) { backend_ = backend; }

  void Write(LogLevel level, const std::string& line) {
    if (backend_ != nullptr)
      backend_->Write(level, line);
    else
      Log::Write(level, line);
  }
  void Info(const std::string& line) { Write(LogLevel::Info, line); }
  void Warning(const std::string& line) { Write(LogLevel::Warning, line); }
  void Error(const std::string& line) { Write(LogLevel::Error, line); }

 private:
  LogBackend* backend_ = nullptr;
};

}  // namespace engine
