#include "engine/Analytics.h"

#include <cstdio>
#include <fstream>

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
  std::ofstream out(path_, std::ios::app);
  if (!out) {
    Log::Error("Analytics: cannot append to " + path_);
    path_.clear();  // one line, not one per event
    return;
  }
  out << ToJson(events_.back()) << '\n';
}

}  // namespace engine
