/*
 * Turns a recorded play into a compact string of bytes and back, and writes or reads that string
 * as a file. Encode pushes the fields through a Writer in one fixed order, and Decode pulls them
 * through a Reader in the same order, so a change to one needs the same change in the other. Most
 * numbers are stored as differences from a running state (last tick count, InputContext, last
 * frame, last value by name), which both sides must update at the same points. The first failed
 * read ends Decode with a message and no replay. Save and Load wrap the two for files, and the
 * small conversions between pixels, design units and ticks keep values in the form the format
 * stores.
 */
#include "engine/replay/Replay.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

constexpr uint64_t kMaxFrames = 10'000'000;  // some 46 hours at 60 frames a second

// Folds the sign into the lowest bit so that small negatives stay short as varints: 0, -1, 1, -2
// become 0, 1, 2, 3. A plain cast of -1 would set all 64 bits and take ten bytes.
uint64_t Zig(int64_t v) { return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63); }
int64_t Unzig(uint64_t v) { return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1); }

class Writer {
 public:
  std::string out;
  // Writes seven bits a byte, lowest first, with the high bit set while more follow: 300 becomes
  // AC 02, and values below 128 take one byte.
  void U(uint64_t v) {
    while (v >= 0x80) {
      out += static_cast<char>((v & 0x7f) | 0x80);
      v >>= 7;
    }
    out += static_cast<char>(v);
  }
  void S(int64_t v) { U(Zig(v)); }
  void Str(const std::string& s) {
    U(s.size());
    out += s;
  }
  template <class T>
  void Raw(T v) {
    // The value's bytes go out in the machine's own order, so times keep their exact bits.
    char bytes[sizeof v];
    std::memcpy(bytes, &v, sizeof v);
    out.append(bytes, sizeof v);
  }
};

// Walks the bytes with a position that the read methods move forward. They return false on
// failure, so calls can be chained with ||. It keeps a reference to the string, which must outlive
// the reader.
class Reader {
 public:
  Reader(const std::string& in, std::size_t pos) : in_(in), pos_(pos) {}
  std::string reason;
  std::size_t failedAt = 0;

  bool Fail(const std::string& why) {
    // The first failure wins: a later Fail leaves its reason and position as they are, so the
    // message points at the original trouble.
    if (reason.empty()) {
      reason = why;
      failedAt = pos_;
    }
    return false;
  }
  bool AtEnd() const { return pos_ == in_.size(); }
  std::size_t Left() const { return in_.size() - pos_; }

  bool U(uint64_t& v) {
    v = 0;
    // Ten groups of seven bits are enough for 64 bits. If the tenth byte still asks for another,
    // the number is refused instead of shifting past the width of the type.
    for (int shift = 0; shift < 64; shift += 7) {
      if (pos_ == in_.size()) return Fail("the file ends in the middle of a record");
      auto byte = static_cast<unsigned char>(in_[pos_++]);
      v |= static_cast<uint64_t>(byte & 0x7f) << shift;
      if (!(byte & 0x80)) return true;
    }
    return Fail("a number longer than 64 bits");
  }
  bool S(int64_t& v) {
    uint64_t u;
    if (!U(u)) return false;
    v = Unzig(u);
    return true;
  }
  /// A count of records that take at least one byte each.
  bool Count(uint64_t& n, const char* what) {
    if (!U(n)) return false;
    // Checking the count against the bytes left keeps a damaged file from starting a loop over an
    // absurd number of records.
    if (n > Left()) return Fail(std::string("more ") + what + " than the file has bytes");
    return true;
  }
  bool Str(std::string& s) {
    uint64_t n;
    return U(n) && Bytes(n, s);
  }
  bool Bytes(uint64_t n, std::string& s) {
    // Compares with what is left rather than adding n to pos_, which could overflow for a huge n.
    if (n > Left()) return Fail("a text longer than the rest of the file");
    s = in_.substr(pos_, n);
    pos_ += n;
    return true;
  }
  template <class T>
  bool Raw(T& v) {
    if (Left() < sizeof v) return Fail("the file ends in the middle of a record");
    std::memcpy(&v, in_.data() + pos_, sizeof v);
    pos_ += sizeof v;
    return true;
  }

 private:
  const std::string& in_;
  std::size_t pos_;
};

// Rounds to the nearest whole unit, halves away from zero; the digits after the point are not
// stored.
glm::ivec2 Whole(glm::vec2 v) {
  return {static_cast<int>(std::lround(v.x)), static_cast<int>(std::lround(v.y))};
}

// Button i becomes bit i. WriteFrame packs three such sets three bits apart, so kMouseButtons must
// not exceed 3 or the sets would overlap.
int Bits(const std::array<bool, InputFrame::kMouseButtons>& flags) {
  int bits = 0;
  for (int i = 0; i < InputFrame::kMouseButtons; ++i)
    if (flags[static_cast<std::size_t>(i)]) bits |= 1 << i;
  return bits;
}

void SetBits(std::array<bool, InputFrame::kMouseButtons>& flags, uint64_t bits) {
  for (int i = 0; i < InputFrame::kMouseButtons; ++i) flags[static_cast<std::size_t>(i)] = (bits >> i) & 1;
}

// Input frames are written against what came before: the previous frame's mouse and touch support, and
// each finger's last position and move, from which its next position is predicted.
struct InputContext {
  struct Finger {
    glm::ivec2 position{0};
    glm::ivec2 move{0};
  };
  bool touchSupported = false;
  glm::ivec2 mouse{0};
  std::map<int, Finger> fingers;
  long lastFrame = -1;

  // Guesses that a finger repeats its last move: at (100, 200) after a move of (5, -3) it is
  // expected at (105, 197), so an actual (106, 197) is stored as 1, 0. A touch that begins is
  // expected where the finger was last, and an unknown finger at the origin.
  glm::ivec2 Predicted(int finger, TouchPhase phase) const {
    auto it = fingers.find(finger);
    if (it == fingers.end()) return glm::ivec2(0);
    return phase == TouchPhase::Began ? it->second.position : it->second.position + it->second.move;
  }
  // The touch's movement since the finger's last frame (none when it began), in design units.
  glm::ivec2 Moved(int finger, TouchPhase phase, glm::ivec2 position) {
    // Replaces the finger's entry, so Predicted must be called first for the same touch;
    // afterwards it would predict the following one.
    auto it = fingers.find(finger);
    glm::ivec2 move =
        phase == TouchPhase::Began || it == fingers.end() ? glm::ivec2(0) : position - it->second.position;
    fingers[finger] = {position, move};
    return move;
  }
};

// Bits in the low four of a general frame's second number, each telling that a part of the input
// follows or, for touch support, that it flipped.
constexpr uint64_t kOtherSupport = 1, kOtherMouse = 2, kOtherButtons = 4, kOtherKeys = 8;

// A frame's first number: the frames since the last one with input, times 8, plus its kind: 0 to 5 a
// single touch of finger 0 in that phase and nothing else (the usual frame), 6 anything else.
constexpr uint64_t kGeneral = 6;

// Writes one frame and then moves the context on to it, as ReadFrame does. Frames must come in
// ascending order, since the gap is unsigned. A touch's deltaPosition is not written, because the
// reader works it out from the positions.
void WriteFrame(Writer& w, long index, const InputFrame& f, InputContext& c) {
  const std::size_t n = f.touches.size();
  glm::ivec2 mouse = Whole(f.mousePosition);
  int d = Bits(f.mouseDown), h = Bits(f.mouseHeld), u = Bits(f.mouseUp);
  uint64_t other = (f.touchSupported != c.touchSupported ? kOtherSupport : 0) |
                   (mouse != c.mouse ? kOtherMouse : 0) | (d || h || u ? kOtherButtons : 0) |
                   (f.keysDown.any() || f.keysHeld.any() || f.keysUp.any() ? kOtherKeys : 0);
  // The short form has no room for a finger's number or other input, so it needs exactly one
  // touch, of finger 0, with mouse, buttons, keys and touch support all leaving `other` at 0.
  const bool usual = n == 1 && !other && f.touches[0].fingerId == 0;
  // lastFrame starts at -1, so input on frame 0 has gap 0. After input on frame 9, frame 12 has
  // gap 2, and a usual touch of phase 1 there is written as 2 * 8 + 1 = 17.
  const uint64_t gap = static_cast<uint64_t>(index - c.lastFrame - 1);
  w.U(gap << 3 | (usual ? static_cast<uint64_t>(f.touches[0].phase) : kGeneral));
  if (!usual) {
    // Touch count above the four flag bits: two touches and a moved mouse give 2 * 16 + 2 = 34.
    w.U(n << 4 | other);
    if (other & kOtherMouse) {
      w.S(mouse.x - c.mouse.x);
      w.S(mouse.y - c.mouse.y);
    }
    if (other & kOtherButtons) w.U(static_cast<uint64_t>(d | h << 3 | u << 6));
    if (other & kOtherKeys) {
      // Each key set travels as one 64-bit number, so a key's index must be below 64.
      w.U(f.keysDown.to_ullong());
      w.U(f.keysHeld.to_ullong());
      w.U(f.keysUp.to_ullong());
    }
  }
  for (const Touch& t : f.touches) {
    glm::ivec2 p = Whole(t.position);
    glm::ivec2 predicted = c.Predicted(t.fingerId, t.phase);
    // Finger 1 in phase 2 becomes 2 * 8 + 2 = 18, the 2 in front being 1 zigzagged. A usual frame
    // leaves this out, its kind having given the phase already.
    if (!usual) w.U(Zig(t.fingerId) << 3 | static_cast<uint64_t>(t.phase));
    w.S(p.x - predicted.x);
    w.S(p.y - predicted.y);
    c.Moved(t.fingerId, t.phase, p);
  }
  c.touchSupported = f.touchSupported;
  c.mouse = mouse;
  c.lastFrame = index;
}

// `id` holds the phase in its low three bits and the zigzagged finger above them. A usual frame
// passes its bare kind, whose upper bits are 0 and so mean finger 0.
bool ReadTouch(Reader& r, uint64_t id, InputFrame& f, InputContext& c) {
  int64_t dx, dy;
  if (!r.S(dx) || !r.S(dy)) return false;
  Touch t;
  if ((id & 7) > static_cast<uint64_t>(TouchPhase::Canceled)) return r.Fail("a touch of an unknown phase");
  t.phase = static_cast<TouchPhase>(id & 7);
  t.fingerId = static_cast<int>(Unzig(id >> 3));
  glm::ivec2 p = c.Predicted(t.fingerId, t.phase) + glm::ivec2(static_cast<int>(dx), static_cast<int>(dy));
  t.position = glm::vec2(p);
  // The movement comes from the context, not from the file: the distance from the finger's
  // previous stored position, or zero for a touch that begins or a finger not seen before.
  t.deltaPosition = glm::vec2(c.Moved(t.fingerId, t.phase, p));
  f.touches.push_back(t);
  return true;
}

// Mirrors WriteFrame: starts from the context's mouse and touch support, applies what the frame
// says differs, and stores the result for the next frame. `index` is set from the gap, so it is
// greater than the previous frame's.
bool ReadFrame(Reader& r, long& index, InputFrame& f, InputContext& c) {
  uint64_t head;
  if (!r.U(head)) return false;
  // Checked before the gap is cast and added, so a damaged number cannot overflow the frame index.
  if ((head >> 3) > kMaxFrames) return r.Fail("an input frame past any play's length");
  index = c.lastFrame + 1 + static_cast<long>(head >> 3);
  const uint64_t kind = head & 7;
  if (kind > kGeneral) return r.Fail("an input frame of an unknown kind");
  f.touchSupported = c.touchSupported;
  glm::ivec2 mouse = c.mouse;
  if (kind < kGeneral) {
    if (!ReadTouch(r, kind, f, c)) return false;
  } else {
    uint64_t what;
    if (!r.U(what)) return false;
    const uint64_t other = what & 15, n = what >> 4;
    if (n > r.Left()) return r.Fail("more touches than the file has bytes");
    // The flag says that the value differs from the previous frame's, so flipping the inherited
    // one restores it.
    if (other & kOtherSupport) f.touchSupported = !f.touchSupported;
    if (other & kOtherMouse) {
      int64_t dx, dy;
      if (!r.S(dx) || !r.S(dy)) return false;
      mouse += glm::ivec2(static_cast<int>(dx), static_cast<int>(dy));
    }
    if (other & kOtherButtons) {
      uint64_t bits;
      if (!r.U(bits)) return false;
      // SetBits looks at kMouseButtons low bits, so the other two sets higher up in `bits` do no
      // harm here.
      SetBits(f.mouseDown, bits);
      SetBits(f.mouseHeld, bits >> 3);
      SetBits(f.mouseUp, bits >> 6);
    }
    if (other & kOtherKeys) {
      uint64_t down, held, up;
      if (!r.U(down) || !r.U(held) || !r.U(up)) return false;
      f.keysDown = down;
      f.keysHeld = held;
      f.keysUp = up;
    }
    for (uint64_t i = 0; i < n; ++i) {
      uint64_t id;
      if (!r.U(id) || !ReadTouch(r, id, f, c)) return false;
    }
  }
  f.mousePosition = glm::vec2(mouse);
  c.touchSupported = f.touchSupported;
  c.mouse = mouse;
  c.lastFrame = index;
  return true;
}

// Accepts a text only if printing the number gives the same text again, because Decode rebuilds it
// with std::to_string. "12" and "-3" pass; "007", "-0", "1.5" and the empty text do not and are
// kept as text.
bool IsWhole(const std::string& s, int64_t& v) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && end == s.data() + s.size() && std::to_string(v) == s;
}

}  // namespace

// Divides as a double and narrows once. Encode relies on this exact result to decide whether a
// time is a whole number of ticks, so both directions must go through here.
float Replay::FromTicks(long long ticks) { return static_cast<float>(double(ticks) / 1e4); }

// A sixtieth of a second is 166.67 ticks, which rounds to 167 and gives 0.0167.
float Replay::RoundFrameTime(float seconds) { return FromTicks(std::llround(double(seconds) * 1e4)); }

// A missing key and a key with an empty value look the same to the caller.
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

// Positions are compared exactly, so both frames must be in the same units. Any touch makes a
// frame not quiet, even one that rests in place.
bool Replay::IsQuiet(const InputFrame& f, const InputFrame& previous) {
  return f.touchSupported == previous.touchSupported && f.touches.empty() && !Bits(f.mouseDown) &&
         !Bits(f.mouseHeld) && !Bits(f.mouseUp) && f.mousePosition == previous.mousePosition &&
         f.keysDown.none() && f.keysHeld.none() && f.keysUp.none();
}

// The rounding loses a little: on a 1440 x 2560 screen, y = 101 gives 75.75, kept as 76, which
// FromDesign turns into about 101.33. With a screen of no size the position is rounded but not
// scaled.
glm::vec2 Replay::ToDesign(glm::vec2 pixels, glm::ivec2 screen) {
  if (screen.x <= 0 || screen.y <= 0) return glm::round(pixels);
  return glm::round(pixels * kDesignSize / glm::vec2(screen));
}

glm::vec2 Replay::FromDesign(glm::vec2 design, glm::ivec2 screen) {
  if (screen.x <= 0 || screen.y <= 0) return design;
  return design * glm::vec2(screen) / kDesignSize;
}

void Replay::FrameToDesign(InputFrame& frame, glm::ivec2 screen) {
  frame.mousePosition = ToDesign(frame.mousePosition, screen);
  for (Touch& t : frame.touches) t.position = ToDesign(t.position, screen);
}

void Replay::FrameFromDesign(InputFrame& frame, glm::ivec2 screen) {
  frame.mousePosition = FromDesign(frame.mousePosition, screen);
  for (Touch& t : frame.touches) {
    t.position = FromDesign(t.position, screen);
    t.deltaPosition = FromDesign(t.deltaPosition, screen);
  }
}

// The order of the writes here is the format. Decode refuses a file whose version differs from
// kFormatVersion, so a changed layout needs a new number there.
std::string Replay::Encode() const {
  Writer w;
  w.out = std::string(kMagic) + " " + std::to_string(kFormatVersion) + "\n";
  w.Str(build);
  // A negative size would turn into a huge unsigned number that Decode refuses, so it is written
  // as 0.
  w.U(static_cast<uint64_t>(std::max(screenWidth, 0)));
  w.U(static_cast<uint64_t>(std::max(screenHeight, 0)));
  w.U(start.random.seed);
  w.U(start.random.draws);
  w.U(start.adRandom.seed);
  w.U(start.adRandom.draws);
  w.U(start.particleSeeds);
  w.S(start.frameCount);
  w.Raw(start.time);
  w.Raw(start.unscaledTime);
  w.Raw(start.realtimeSinceStartup);
  w.Raw(start.timeScale);
  w.U(start.paused ? 1 : 0);
  w.U(store.size());
  for (auto& [k, v] : store) {
    w.Str(k);
    w.S(v);
  }
  w.U(settings.size());
  for (auto& [k, v] : settings) {
    w.Str(k);
    w.Str(v);
  }
  // Runs of equal times: the difference in ticks from the last time of whole ticks, or the float itself
  // when it is no whole number of ticks.
  w.U(frameTimes.size());
  long long previousTicks = 0;
  for (std::size_t i = 0; i < frameTimes.size();) {
    // Runs compare the bits, not the values. With == a NaN would differ even from itself, j would
    // stay at i and the outer loop would not advance; 0 and -0 would also merge into one.
    std::size_t j = i;
    while (j < frameTimes.size() && std::memcmp(&frameTimes[j], &frameTimes[i], sizeof(float)) == 0) ++j;
    const float dt = frameTimes[i];
    long long ticks = std::llround(double(dt) * 1e4);
    // A time counts as whole only when its ticks give back exactly the same float. The sign is
    // tested apart because -0 equals 0 and would lose it.
    const bool whole = ticks >= 0 && FromTicks(ticks) == dt && !std::signbit(dt);
    const uint64_t run = j - i > 1 ? 2 : 0;
    if (whole) {
      // Bit 0 marks a raw float, bit 1 a run, and the rest is the zigzagged difference. Three
      // first frames of 0.0167 give 167 ticks, so 334 * 4 + 2 = 1338, followed by 2 for the
      // repeats after the first.
      w.U(Zig(ticks - previousTicks) << 2 | run);
      previousTicks = ticks;
    } else {
      // previousTicks stays as it was, here and in Decode, so the next whole time is measured from
      // the last whole one.
      w.U(1 | run);
      w.Raw(dt);
    }
    if (run) w.U(j - i - 1);
    i = j;
  }
  w.U(inputs.size());
  InputContext context;
  // Fingers already down when the play started: where they were the frame before, so that the first
  // frame's movement reads back as the game saw it.
  std::vector<Touch> down;
  if (!inputs.empty() && inputs[0].first == 0)
    for (const Touch& t : inputs[0].second.touches)
      if (t.phase != TouchPhase::Began) down.push_back(t);
  w.U(down.size());
  for (const Touch& t : down) {
    // A finger at (300, 400) that had moved by (4, 0) is stored as having been at (296, 400). The
    // reader then finds the movement (4, 0), where an unknown finger would get none.
    glm::ivec2 before = Whole(t.position - t.deltaPosition);
    w.S(t.fingerId);
    w.S(before.x);
    w.S(before.y);
    // The zero move makes the first prediction this very position; Decode fills its context in the
    // same way before reading the frames.
    context.fingers[t.fingerId] = {before, glm::ivec2(0)};
  }
  for (auto& [index, frame] : inputs) WriteFrame(w, index, frame, context);
  w.U(pauses.size());
  long lastPause = 0;
  for (auto& [index, paused] : pauses) {
    // Several pauses may fall before the same frame; the later ones then have a difference of 0.
    w.S(index - lastPause);
    w.U(paused ? 1 : 0);
    lastPause = index;
  }
  // Events: names by their index in order of appearance, frames as differences.
  w.U(events.size());
  {
    std::vector<std::string> names;
    long last = 0;
    for (const Event& e : events) {
      auto it = std::find(names.begin(), names.end(), e.what);
      // An index equal to the number of names so far announces a new name, whose text follows.
      // Names a, b, a are written as 0 with "a", 1 with "b", then a bare 0.
      w.U(static_cast<uint64_t>(it - names.begin()));
      if (it == names.end()) {
        w.Str(e.what);
        names.push_back(e.what);
      }
      w.S(e.frame - last);
      last = e.frame;
      w.Str(e.detail);
    }
  }
  w.U(notes.size());
  for (auto& [k, v] : notes) {
    w.Str(k);
    w.Str(v);
  }
  // The trace: names by their index in order of appearance, frames and whole values as differences.
  w.U(trace.size());
  std::vector<std::string> names;
  // Whole values are compared with the last whole value of the same name, starting from 0, so
  // counters that change in turn do not disturb each other.
  std::map<std::string, int64_t> lastValue;
  long lastFrame = 0;
  for (const Change& c : trace) {
    auto it = std::find(names.begin(), names.end(), c.what);
    w.U(static_cast<uint64_t>(it - names.begin()));
    if (it == names.end()) {
      w.Str(c.what);
      names.push_back(c.what);
    }
    w.S(c.frame - lastFrame);
    lastFrame = c.frame;
    int64_t v;
    if (IsWhole(c.value, v)) {
      // The low bit 0 marks a number: a name going from 10 to 12 stores 20 * 2 = 40, then 4 * 2 =
      // 8.
      w.U(Zig(v - lastValue[c.what]) << 1);
      lastValue[c.what] = v;
    } else {
      // The low bit 1 marks a text with its length above it, so "win" gives 7 and three bytes.
      // lastValue is left alone, as in Decode.
      w.U(c.value.size() << 1 | 1);
      w.out += c.value;
    }
  }
  return w.out;
}

// Checks the text line first, then reads the records into a local Replay that is returned only
// when everything has been read, so a caller does not get a partly filled one.
std::optional<Replay> Replay::Decode(const std::string& bytes, const std::string& fileName,
                                     std::string& error) {
  auto fail = [&](const std::string& reason) {
    error = fileName + ": " + reason;
    return std::nullopt;
  };
  std::size_t eol = bytes.find('\n');
  if (bytes.empty()) return fail("empty file, not a replay");
  // The limit on the first line keeps a large unrelated file from being parsed as a heading.
  if (eol == std::string::npos || eol > 64) return fail("not a replay");
  {
    std::istringstream in(bytes.substr(0, eol));
    std::string magic;
    int version = 0;
    if (!(in >> magic >> version) || magic != kMagic) return fail("not a replay");
    if (version != kFormatVersion)
      return fail("a replay of format version " + std::to_string(version) + "; this build reads version " +
                  std::to_string(kFormatVersion));
  }
  Replay r;
  Reader in(bytes, eol + 1);
  // Takes its message from the reader, so a check made here calls in.Fail first and then this,
  // joined by a comma in the return.
  auto broken = [&] {
    error = fileName + ": byte " + std::to_string(in.failedAt) + ": " + in.reason;
    return std::nullopt;
  };
  uint64_t w, h, paused;
  if (!in.Str(r.build) || !in.U(w) || !in.U(h)) return broken();
  if (w > 100000 || h > 100000) return in.Fail("a screen larger than any"), broken();
  r.screenWidth = static_cast<int>(w);
  r.screenHeight = static_cast<int>(h);
  int64_t frameCount;
  if (!in.U(r.start.random.seed) || !in.U(r.start.random.draws) || !in.U(r.start.adRandom.seed) ||
      !in.U(r.start.adRandom.draws) || !in.U(r.start.particleSeeds) || !in.S(frameCount) ||
      !in.Raw(r.start.time) || !in.Raw(r.start.unscaledTime) || !in.Raw(r.start.realtimeSinceStartup) ||
      !in.Raw(r.start.timeScale) || !in.U(paused))
    return broken();
  // Reaching a point of the generators takes a moment per draw.
  if (r.start.random.draws > uint64_t(1) << 40 || r.start.adRandom.draws > uint64_t(1) << 40)
    return in.Fail("a generator drawn from more than any run does"), broken();
  r.start.frameCount = static_cast<long>(frameCount);
  r.start.paused = paused != 0;
  uint64_t n;
  if (!in.Count(n, "store values")) return broken();
  for (uint64_t i = 0; i < n; ++i) {
    std::string k;
    int64_t v;
    if (!in.Str(k) || !in.S(v)) return broken();
    r.store[k] = v;
  }
  if (!in.Count(n, "settings")) return broken();
  for (uint64_t i = 0; i < n; ++i) {
    std::string k, v;
    if (!in.Str(k) || !in.Str(v)) return broken();
    r.settings.emplace_back(std::move(k), std::move(v));
  }
  uint64_t frames;
  // Read with U and not Count, because a run can describe millions of equal frames in a few bytes.
  // kMaxFrames is the bound instead.
  if (!in.U(frames)) return broken();
  if (frames > kMaxFrames) return in.Fail("more frames than any play has"), broken();
  long long previousTicks = 0;
  while (r.frameTimes.size() < frames) {
    uint64_t head, run = 1;
    float dt;
    if (!in.U(head)) return broken();
    if (head & 1) {
      if (head != 1 && head != 3) return in.Fail("a bad frame time"), broken();
      if (!in.Raw(dt)) return broken();
      // Written as !(dt >= 0) so that a NaN, which fails every comparison, is refused too.
      if (!(dt >= 0) || !std::isfinite(dt)) return in.Fail("a frame time below 0 or not a number"), broken();
    } else {
      previousTicks += Unzig(head >> 2);
      if (previousTicks < 0) return in.Fail("a frame time below 0"), broken();
      dt = FromTicks(previousTicks);
    }
    // The file holds the repeats after the first, so one is added. A stored 0 is refused, as
    // Encode writes no such run, and so is the largest number, which wraps to 0.
    if ((head & 2) && (!in.U(run) || ++run < 2)) return broken();
    // Tested before the insert, so a damaged run cannot make the vector grow past the promised
    // count.
    if (run > frames - r.frameTimes.size()) return in.Fail("frame times past the count of frames"), broken();
    r.frameTimes.insert(r.frameTimes.end(), static_cast<std::size_t>(run), dt);
  }
  if (!in.Count(n, "input frames")) return broken();
  InputContext context;
  uint64_t down;
  if (!in.Count(down, "fingers")) return broken();
  for (uint64_t i = 0; i < down; ++i) {
    int64_t id, x, y;
    if (!in.S(id) || !in.S(x) || !in.S(y)) return broken();
    context.fingers[static_cast<int>(id)] = {{static_cast<int>(x), static_cast<int>(y)}, glm::ivec2(0)};
  }
  for (uint64_t i = 0; i < n; ++i) {
    long index;
    InputFrame frame;
    if (!ReadFrame(in, index, frame, context)) return broken();
    // Gaps cannot be negative, so the indexes ascend by themselves and only the upper end needs a
    // test.
    if (index >= r.FrameCount())
      return in.Fail("input for frame " + std::to_string(index) + " past the last frame"), broken();
    r.inputs.emplace_back(index, std::move(frame));
  }
  if (!in.Count(n, "pauses")) return broken();
  long lastPause = 0;
  for (uint64_t i = 0; i < n; ++i) {
    int64_t delta;
    uint64_t p;
    if (!in.S(delta) || !in.U(p)) return broken();
    lastPause += static_cast<long>(delta);
    // A pause may stand at FrameCount itself, just after the last frame; events have the same
    // range.
    if (lastPause < 0 || lastPause > r.FrameCount() || p > 1)
      return in.Fail("a pause outside the frames"), broken();
    r.pauses.emplace_back(lastPause, p == 1);
  }
  if (!in.Count(n, "events")) return broken();
  {
    std::vector<std::string> names;
    long last = 0;
    for (uint64_t i = 0; i < n; ++i) {
      uint64_t name;
      int64_t delta;
      Event e;
      if (!in.U(name)) return broken();
      // Equal to the size is allowed and means that a new name follows; anything above would index
      // past the table.
      if (name > names.size()) return in.Fail("an event of a name not given"), broken();
      if (name == names.size()) {
        std::string s;
        if (!in.Str(s)) return broken();
        names.push_back(s);
      }
      e.what = names[name];
      if (!in.S(delta) || !in.Str(e.detail)) return broken();
      last += static_cast<long>(delta);
      if (last < 0 || last > r.FrameCount()) return in.Fail("an event outside the frames"), broken();
      e.frame = last;
      r.events.push_back(std::move(e));
    }
  }
  if (!in.Count(n, "notes")) return broken();
  for (uint64_t i = 0; i < n; ++i) {
    std::string k, v;
    if (!in.Str(k) || !in.Str(v)) return broken();
    r.notes.emplace_back(std::move(k), std::move(v));
  }
  if (!in.Count(n, "trace entries")) return broken();
  std::vector<std::string> names;
  std::map<std::string, int64_t> lastValue;
  long lastFrame = 0;
  for (uint64_t i = 0; i < n; ++i) {
    uint64_t name, value;
    int64_t delta;
    Change c;
    if (!in.U(name)) return broken();
    if (name > names.size()) return in.Fail("a trace entry of a name not given"), broken();
    if (name == names.size()) {
      std::string s;
      if (!in.Str(s)) return broken();
      names.push_back(s);
    }
    c.what = names[name];
    if (!in.S(delta) || !in.U(value)) return broken();
    lastFrame += static_cast<long>(delta);
    c.frame = lastFrame;
    if (value & 1) {
      if (!in.Bytes(value >> 1, c.value)) return broken();
    } else {
      // A name's first use creates a 0 to add to, matching Encode. Printing the sum restores the
      // text exactly, since IsWhole let through just such texts.
      lastValue[c.what] += Unzig(value >> 1);
      c.value = std::to_string(lastValue[c.what]);
    }
    r.trace.push_back(std::move(c));
  }
  // Leftover bytes mean that the records were not what they seemed, so the whole file is refused.
  if (!in.AtEnd()) return in.Fail("bytes after the last record"), broken();
  return r;
}

bool Replay::Save(const std::string& path, std::string& error) const {
  // Written beside the target and renamed at the end, so a failed write leaves an existing file at
  // `path` untouched.
  std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << Encode();
    // Flushing brings out errors still held back by the buffer, such as a full disk, before the
    // rename. The block's end then closes the file, so the rename acts on a finished one.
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
  std::stringstream bytes;
  // An empty file gives an empty string here, which Decode reports as such.
  bytes << in.rdbuf();
  return Decode(bytes.str(), path, error);
}

}  // namespace engine
