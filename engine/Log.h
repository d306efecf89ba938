#pragma once
// The game's one log: every line goes to each sink; errors also to standard error.
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  using Sink = std::function<void(LogLevel, const std::string&)>;

  static void Info(const std::string& line) { Write(LogLevel::Info, line); }
  static void Warning(const std::string& line) { Write(LogLevel::Warning, line); }
  static void Error(const std::string& line) { Write(LogLevel::Error, line); }
  static void Write(LogLevel level, const std::string& line);

  /// Standard output for info lines (errors always reach standard error).
  static void SetEchoStdout(bool on);
  /// Also append every line to this file; an empty path closes it. False when it cannot be opened.
  static bool SetFile(const std::string& path);
  /// Adds a sink and returns its id for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
};

/// Collects every line written while it lives (tests read it).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> Lines() const;
  std::vector<std::string> Errors() const;
  bool Contains(const std::string& fragment) const;
  void Clear();

 private:
  struct Entry {
    LogLevel level;
    std::string text;
  };
  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
  int sinkId_;
};

}  // namespace engine
