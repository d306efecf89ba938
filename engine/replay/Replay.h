#pragma once
// A recorded run: what it started from (build, seed, store values, settings) and what each frame saw (its
// unscaled frame time and its gathered input), so that the run can be stepped again exactly. Facts about
// the run (its result, the frames its states changed on) ride along as named notes.
//
// The file is text, one record a line: a format line, header lines, then the frame times run-length coded
// (in whole microseconds when they are) and the input of every frame that saw some. Reals are written in
// the fewest digits that read back as the same float.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/InputFrame.h"

namespace engine {

struct Replay {
  static constexpr int kFormatVersion = 1;
  static constexpr const char* kMagic = "sushi-replay";

  std::string build;
  uint64_t seed = 0;
  int screenWidth = 0;  // the screen the positions were recorded on
  int screenHeight = 0;
  std::map<std::string, std::int64_t> store;                  // the store's values when the run started
  std::vector<std::pair<std::string, std::string>> settings;  // named start-up settings, in order
  std::vector<float> frameTimes;                              // unscaled seconds of each frame
  std::vector<std::pair<long, InputFrame>> inputs;            // frames (from 0) that saw input, ascending
  std::vector<std::pair<long, bool>> pauses;  // the application paused (true) or resumed before the frame
  std::vector<std::pair<std::string, std::string>> notes;  // facts about the run, in order

  long FrameCount() const { return static_cast<long>(frameTimes.size()); }
  /// The first value of a setting or note, or empty.
  std::string Setting(const std::string& key) const;
  std::string Note(const std::string& key) const;
  /// Whether a frame's input is the quiet continuation of the previous one (nothing held, pressed or moved).
  static bool IsQuiet(const InputFrame& frame, const InputFrame& previous);

  /// A frame time rounded to whole microseconds, which a replay keeps in a few characters.
  static float ToWholeMicroseconds(float seconds);
  static float FromMicroseconds(long long us);

  std::string ToText() const;
  /// Null with `error` set ("file:line: reason") when the text is not a replay of this format.
  static std::optional<Replay> FromText(const std::string& text, const std::string& fileName,
                                        std::string& error);
  bool Save(const std::string& path, std::string& error) const;
  static std::optional<Replay> Load(const std::string& path, std::string& error);
};

}  // namespace engine
