#pragma once
// Named custom events with a dictionary of values, appended as JSON lines to a file and kept in memory.
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class Runtime;

class Analytics {
 public:
  using Value = std::variant<int, double, bool, std::string>;
  struct Event {
    std::string name;
    std::map<std::string, Value> values;
  };

  explicit Analytics(Runtime&) {}

  /// Where events are appended (one JSON object a line); empty keeps them in memory only.
  void SetFile(const std::string& path) {
    path_ = path;
    checkedEnd_ = false;
  }
  void CustomEvent(const std::string& name, const std::map<std::string, Value>& values);
  const std::vector<Event>& Events() const { return events_; }

  static std::string ToJson(const Event& event);

 private:
  std::string path_;
  bool checkedEnd_ = false;  // whether the file's last line was looked at this run
  std::vector<Event> events_;
};

}  // namespace engine
