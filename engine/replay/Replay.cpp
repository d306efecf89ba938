#include "engine/replay/Replay.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

// The shortest text that reads back as the same float.
std::string Real(float v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, ec == std::errc() ? end : buf);
}

int Bits(const std::array<bool, InputFrame::kMouseButtons>& flags) {
  int bits = 0;
  for (int i = 0; i < InputFrame::kMouseButtons; ++i)
    if (flags[static_cast<std::size_t>(i)]) bits |= 1 << i;
  return bits;
}

void SetBits(std::array<bool, InputFrame::kMouseButtons>& flags, int bits) {
  for (int i = 0; i < InputFrame::kMouseButtons; ++i) flags[static_cast<std::size_t>(i)] = (bits >> i) & 1;
}

// Keys and values are single words: spaces in values are kept by escaping them.
std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\\')
      out += "\\\\";
    else if (c == ' ')
      out += "\\s";
    else if (c == '\n')
      out += "\\n";
    else
      out += c;
  }
  return out.empty() ? "\\0" : out;
}

std::string Unescape(const std::string& s) {
  if (s == "\\0") return "";
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 == s.size()) {
      out += s[i];
      continue;
    }
    char n = s[++i];
    out += n == 's' ? ' ' : n == 'n' ? '\n' : n;
  }
  return out;
}

// Input lines are written against what came before: the previous frame's mouse and touch support, and
// each finger's last position, from which a touch's movement is read back unless it says otherwise.
struct InputContext {
  InputFrame previous;
  std::map<int, glm::vec2> fingers;
  long lastFrame = -1;

  static glm::vec2 Derived(const Touch& t, const std::map<int, glm::vec2>& fingers) {
    auto it = fingers.find(t.fingerId);
    if (t.phase == TouchPhase::Began || it == fingers.end()) return glm::vec2(0);
    return t.position - it->second;
  }
};

std::string FrameLine(long index, const InputFrame& f, InputContext& c) {
  std::string line = index == c.lastFrame + 1 ? "+" : "f " + std::to_string(index);
  if (f.touchSupported != c.previous.touchSupported) line += f.touchSupported ? " s1" : " s0";
  if (f.mousePosition != c.previous.mousePosition)
    line += " p " + Real(f.mousePosition.x) + " " + Real(f.mousePosition.y);
  if (int d = Bits(f.mouseDown), h = Bits(f.mouseHeld), u = Bits(f.mouseUp); d || h || u)
    line += " b " + std::to_string(d) + " " + std::to_string(h) + " " + std::to_string(u);
  if (f.keysDown.any() || f.keysHeld.any() || f.keysUp.any()) {
    char buf[64];
    std::snprintf(buf, sizeof buf, " k %llx %llx %llx", f.keysDown.to_ullong(), f.keysHeld.to_ullong(),
                  f.keysUp.to_ullong());
    line += buf;
  }
  for (const Touch& t : f.touches) {
    auto last = c.fingers.find(t.fingerId);
    bool still = last != c.fingers.end() && last->second == t.position;
    line += (still ? " u " : " t ") + std::to_string(t.fingerId) + " " +
            std::to_string(static_cast<int>(t.phase));
    if (!still) line += " " + Real(t.position.x) + " " + Real(t.position.y);
    if (t.deltaPosition != InputContext::Derived(t, c.fingers))
      line += " d " + Real(t.deltaPosition.x) + " " + Real(t.deltaPosition.y);
    c.fingers[t.fingerId] = t.position;
  }
  c.previous = f;
  c.lastFrame = index;
  return line;
}

template <class T>
bool Read(std::istringstream& in, T& value) {
  return static_cast<bool>(in >> value);
}

bool ReadFrame(std::istringstream& in, InputFrame& f, InputContext& c, std::string& reason) {
  f.touchSupported = c.previous.touchSupported;
  f.mousePosition = c.previous.mousePosition;
  Touch* lastTouch = nullptr;
  for (std::string tag; in >> tag;) {
    if (tag == "s0" || tag == "s1") {
      f.touchSupported = tag == "s1";
    } else if (tag == "p") {
      if (!Read(in, f.mousePosition.x) || !Read(in, f.mousePosition.y))
        return reason = "bad mouse position", false;
    } else if (tag == "b") {
      int d, h, u;
      if (!Read(in, d) || !Read(in, h) || !Read(in, u)) return reason = "bad mouse buttons", false;
      SetBits(f.mouseDown, d);
      SetBits(f.mouseHeld, h);
      SetBits(f.mouseUp, u);
    } else if (tag == "k") {
      unsigned long long d, h, u;
      if (!(in >> std::hex >> d >> h >> u >> std::dec)) return reason = "bad keys", false;
      f.keysDown = d;
      f.keysHeld = h;
      f.keysUp = u;
    } else if (tag == "t" || tag == "u") {
      Touch t;
      int phase;
      if (!Read(in, t.fingerId) || !Read(in, phase) || phase < 0 ||
          phase > static_cast<int>(TouchPhase::Canceled))
        return reason = "bad touch", false;
      t.phase = static_cast<TouchPhase>(phase);
      auto last = c.fingers.find(t.fingerId);
      if (tag == "t") {
        if (!Read(in, t.position.x) || !Read(in, t.position.y)) return reason = "bad touch position", false;
      } else if (last == c.fingers.end()) {
        return reason = "a still touch of a finger not seen before", false;
      } else {
        t.position = last->second;
      }
      t.deltaPosition = InputContext::Derived(t, c.fingers);
      c.fingers[t.fingerId] = t.position;
      f.touches.push_back(t);
      lastTouch = &f.touches.back();
    } else if (tag == "d") {
      if (!lastTouch) return reason = "a movement without a touch", false;
      if (!Read(in, lastTouch->deltaPosition.x) || !Read(in, lastTouch->deltaPosition.y))
        return reason = "bad touch movement", false;
    } else {
      return reason = "unknown input '" + tag + "'", false;
    }
  }
  c.previous = f;
  return true;
}

}  // namespace

float Replay::FromMicroseconds(long long us) { return static_cast<float>(double(us) / 1e6); }

float Replay::ToWholeMicroseconds(float seconds) {
  return FromMicroseconds(std::llround(double(seconds) * 1e6));
}

std::string Replay::Setting(const std::string& key) const {
  for (auto& [k, v] : settings)
    if (k == key) return v;
  return "";
}

std::string Replay::Note(const std::string& key) const {
  for (auto& [k, v] : notes)
    if (k == key) return v;
  return "";
}

bool Replay::IsQuiet(const InputFrame& f, const InputFrame& previous) {
  return f.touchSupported == previous.touchSupported && f.touches.empty() && !Bits(f.mouseDown) &&
         !Bits(f.mouseHeld) && !Bits(f.mouseUp) && f.mousePosition == previous.mousePosition &&
         f.keysDown.none() && f.keysHeld.none() && f.keysUp.none();
}

std::string Replay::ToText() const {
  std::ostringstream out;
  out << kMagic << " " << kFormatVersion << "\n";
  out << "build " << Escape(build) << "\n";
  out << "seed " << seed << "\n";
  out << "screen " << screenWidth << " " << screenHeight << "\n";
  for (auto& [k, v] : store) out << "store " << Escape(k) << " " << v << "\n";
  for (auto& [k, v] : settings) out << "setting " << Escape(k) << " " << Escape(v) << "\n";
  // Runs of equal times as "time*count", a time in whole microseconds when it is one, else in seconds.
  int onLine = 0;
  for (std::size_t i = 0; i < frameTimes.size();) {
    std::size_t j = i;
    while (j < frameTimes.size() && frameTimes[j] == frameTimes[i]) ++j;
    long long us = std::llround(double(frameTimes[i]) * 1e6);
    out << (onLine == 0 ? "dt" : "") << " "
        << (FromMicroseconds(us) == frameTimes[i] ? std::to_string(us) : Real(frameTimes[i]));
    if (j - i > 1) out << "*" << (j - i);
    if (++onLine == 16) {
      out << "\n";
      onLine = 0;
    }
    i = j;
  }
  if (onLine) out << "\n";
  InputContext context;
  for (auto& [index, frame] : inputs) out << FrameLine(index, frame, context) << "\n";
  for (auto& [index, paused] : pauses) out << "pause " << index << " " << (paused ? 1 : 0) << "\n";
  for (auto& [k, v] : notes) out << "note " << Escape(k) << " " << Escape(v) << "\n";
  return out.str();
}

std::optional<Replay> Replay::FromText(const std::string& text, const std::string& fileName,
                                       std::string& error) {
  Replay r;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& reason) {
    error = fileName + ":" + std::to_string(number) + ": " + reason;
    return std::nullopt;
  };
  if (!std::getline(lines, line)) return fail("empty file, not a replay");
  ++number;
  {
    std::istringstream in(line);
    std::string magic;
    int version = 0;
    if (!(in >> magic >> version) || magic != kMagic) return fail("not a replay");
    if (version != kFormatVersion)
      return fail("a replay of format version " + std::to_string(version) + "; this build reads version " +
                  std::to_string(kFormatVersion));
  }
  long lastInput = -1;
  InputContext context;
  while (std::getline(lines, line)) {
    ++number;
    if (line.empty()) continue;
    std::istringstream in(line);
    std::string tag;
    in >> tag;
    if (tag == "build") {
      std::string v;
      if (!(in >> v)) return fail("build needs a name");
      r.build = Unescape(v);
    } else if (tag == "seed") {
      if (!(in >> r.seed)) return fail("seed needs a whole number");
    } else if (tag == "screen") {
      if (!(in >> r.screenWidth >> r.screenHeight) || r.screenWidth <= 0 || r.screenHeight <= 0)
        return fail("screen needs a width and a height");
    } else if (tag == "store") {
      std::string k;
      std::int64_t v;
      if (!(in >> k >> v)) return fail("store needs a key and a whole number");
      r.store[Unescape(k)] = v;
    } else if (tag == "setting" || tag == "note") {
      std::string k, v;
      if (!(in >> k >> v)) return fail(tag + " needs a key and a value");
      (tag == "setting" ? r.settings : r.notes).emplace_back(Unescape(k), Unescape(v));
    } else if (tag == "dt") {
      for (std::string token; in >> token;) {
        std::size_t star = token.find('*');
        std::string value = token.substr(0, star);
        long count = 1;
        char* end = nullptr;
        if (star != std::string::npos) {
          count = std::strtol(token.c_str() + star + 1, &end, 10);
          if (*end || count < 1 || count > 100'000'000) return fail("bad frame time count '" + token + "'");
        }
        float dt;
        if (value.find_first_of(".eE") != std::string::npos) {
          dt = std::strtof(value.c_str(), &end);
        } else {
          dt = FromMicroseconds(std::strtoll(value.c_str(), &end, 10));
        }
        if (value.empty() || *end || !(dt >= 0)) return fail("bad frame time '" + token + "'");
        r.frameTimes.insert(r.frameTimes.end(), static_cast<std::size_t>(count), dt);
      }
    } else if (tag == "pause") {
      long index;
      int paused;
      if (!(in >> index >> paused) || index < 0 || (paused != 0 && paused != 1))
        return fail("pause needs a frame and 0 or 1");
      r.pauses.emplace_back(index, paused == 1);
    } else if (tag == "f" || tag == "+") {
      long index = lastInput + 1;
      if (tag == "f" && (!(in >> index) || index <= lastInput))
        return fail("input frames must be numbered in order");
      InputFrame frame;
      std::string reason;
      if (!ReadFrame(in, frame, context, reason)) return fail(reason);
      r.inputs.emplace_back(index, std::move(frame));
      lastInput = index;
    } else {
      return fail("unknown record '" + tag + "'");
    }
  }
  if (lastInput >= r.FrameCount())
    return fail("input for frame " + std::to_string(lastInput) + " past the last frame");
  return r;
}

bool Replay::Save(const std::string& path, std::string& error) const {
  std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << ToText();
    if (!out.flush()) {
      error = "cannot write " + tmp;
      return false;
    }
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    error = "cannot write " + path;
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

std::optional<Replay> Replay::Load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  return FromText(text.str(), path, error);
}

}  // namespace engine
