/*
 * Passes each line, under one mutex, to the console streams and an optional file, then to a copy
 * of the registered sinks. Log's functions share a single LogState, reached through State.
 * LogCapture builds on the same mechanism: it registers a sink when made, gathers lines under its
 * own mutex, and removes the sink when destroyed.
 */
#include "engine/Log.h"

#include <cstdio>
#include <fstream>
#include <map>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  bool echoStdout = true;
  std::ofstream file;
  std::map<int, Log::Sink> sinks;
  int nextId = 1;
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

void Log::Write(LogLevel level, const std::string& line) {
  auto& s = State();
  std::map<int, Sink> sinks;
  {
    std::lock_guard lock(s.mutex);
    if (level == LogLevel::Error) {
      std::fprintf(stderr, "%s\n", line.c_str());
    } else if (s.echoStdout) {
      std::fprintf(stdout, "%s\n", line.c_str());
      std::fflush(stdout);
    }
    if (s.file.is_open()) {
      s.file << (level == LogLevel::Error     ? "ERROR "
                 : level == LogLevel::Warning ? "WARN "
                                              : "")
             << line << '\n';
      s.file.flush();
    }
    // The copy lets a sink add or remove sinks without disturbing the loop below; such changes
    // count from the next line on.
    sinks = s.sinks;
  }
  // Sinks run outside the lock so that one may log again.
  for (auto& [id, sink] : sinks) sink(level, line);
}

void Log::SetEchoStdout(bool on) {
  std::lock_guard lock(State().mutex);
  State().echoStdout = on;
}

bool Log::SetFile(const std::string& path) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  // An ofstream that is already open refuses a second open, so the old file is closed first.
  if (s.file.is_open()) s.file.close();
  if (path.empty()) return true;
  s.file.open(path, std::ios::app);
  return s.file.is_open();
}

int Log::AddSink(Sink sink) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  // Ids rise and the map is ordered by them, so sinks run in the order they were added.
  int id = s.nextId++;
  s.sinks[id] = std::move(sink);
  return id;
}

void Log::RemoveSink(int id) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.sinks.erase(id);
}

LogCapture::LogCapture() {
  sinkId_ = Log::AddSink([this](LogLevel level, const std::string& line) {
    // Log calls its sinks without holding its own lock, so lines from several threads can arrive
    // here at once.
    std::lock_guard lock(mutex_);
    entries_.push_back({level, line});
  });
}

LogCapture::~LogCapture() { Log::RemoveSink(sinkId_); }

std::vector<std::string> LogCapture::Lines() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (auto& e : entries_) out.push_back(e.text);
  return out;
}

std::vector<std::string> LogCapture::Errors() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (auto& e : entries_)
    if (e.level == LogLevel::Error) out.push_back(e.text);
  return out;
}

bool LogCapture::Contains(const std::string& fragment) const {
  std::lock_guard lock(mutex_);
  for (auto& e : entries_)
    if (e.text.find(fragment) != std::string::npos) return true;
  return false;
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

}  // namespace engine
