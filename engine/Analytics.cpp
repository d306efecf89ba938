#include "engine/Analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/Log.h"

namespace engine {
namespace {

std::string Quote(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

}  // namespace

std::string Analytics::ToJson(const Event& event) {
  std::string out = "{\"event\":" + Quote(event.name) + ",\"values\":{";
  bool first = true;
  for (auto& [key, value] : event.values) {
    if (!first) out += ",";
    first = false;
    out += Quote(key) + ":";
    std::visit(
        [&](auto&& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, std::string>)
            out += Quote(v);
          else if constexpr (std::is_same_v<T, bool>)
            out += v ? "true" : "false";
          else
            out += std::to_string(v);
        },
        value);
  }
  return out + "}}";
}

void Analytics::CustomEvent(const std::string& name, const std::map<std::string, Value>& values) {
  events_.push_back({name, values});
  if (path_.empty()) return;
  // Not blocking: a pipe in the file's place must not stop the game.
  const int fd = ::open(path_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
  struct stat info {};
  std::string problem;
  if (fd < 0 || ::fstat(fd, &info) != 0)
    problem = std::strerror(errno);
  else if (!S_ISREG(info.st_mode))
    problem = "not a regular file";
  std::string line = ToJson(events_.back()) + '\n';
  if (problem.empty() && !checkedEnd_) {
    // A line torn by a killed run gets its own end, so the new line stays whole.
    char last = '\n';
    if (info.st_size > 0 && ::pread(fd, &last, 1, info.st_size - 1) == 1 && last != '\n')
      line.insert(0, "\n");
    checkedEnd_ = true;
  }
  // One write call, so that a kill leaves either the whole line or a torn end that the next run closes.
  if (problem.empty() && ::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
    problem = std::strerror(errno);
  if (fd >= 0) ::close(fd);
  if (!problem.empty()) {
    Log::Error("Analytics: cannot append to " + path_ + " (" + problem + "); events are kept in memory only");
    path_.clear();  // one line, not one per event
  }
}

}  // namespace engine
