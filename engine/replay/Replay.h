#pragma once
// A recorded play: the state it started from (the generators' points, the clock, the store's values and
// named settings) and what each frame from its first saw (its unscaled frame time and its gathered input),
// so that the play can be stepped again exactly without what came before it. What the play did (the
// frames its states changed on, its result) rides along as named notes and a trace.
//
// The file starts with a text line naming the format and its version; the rest is binary: whole numbers
// as varints (signed ones zigzagged), frame times in tenths of a millisecond as differences from the
// previous one with runs of equal times counted (other times as they are), input frames by their distance
// from the last frame that had input, and positions in whole units of the design screen, each as its
// difference from where the finger's last move would have taken it.
#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Random.h"
#include "engine/input/InputFrame.h"

namespace engine {

struct Replay {
  static constexpr int kFormatVersion = 2;
  static constexpr const char* kMagic = "sushi-replay";
  /// Positions are kept in whole units of this screen, whatever screen they were made on.
  static constexpr glm::vec2 kDesignSize{1080, 1920};

  /// The runtime's state that the play starts from.
  struct Start {
    Random::Position random;
    Random::Position adRandom;  // the ad service's own generator
    uint64_t particleSeeds = 0;
    long frameCount = 0;
    double time = 0;
    double unscaledTime = 0;
    double realtimeSinceStartup = 0;
    float timeScale = 1;
    bool paused = false;  // the application was paused when the play started
    bool operator==(const Start&) const = default;
  };
  struct Change {
    long frame = 0;
    std::string what;
    std::string value;
    bool operator==(const Change&) const = default;
  };
  /// An event from outside the frame loop (an ad's) and the frame whose step it reached.
  struct Event {
    long frame = 0;
    std::string what;
    std::string detail;
    bool operator==(const Event&) const = default;
  };

  std::string build;
  int screenWidth = 0;  // the screen it was recorded on (positions are in design units)
  int screenHeight = 0;
  Start start;
  std::map<std::string, std::int64_t> store;                  // the store's values when the play started
  std::vector<std::pair<std::string, std::string>> settings;  // named start-up settings, in order
  std::vector<float> frameTimes;                              // unscaled seconds of each frame
  std::vector<std::pair<long, InputFrame>> inputs;  // frames (from 0) that saw input, ascending; design units
  std::vector<std::pair<long, bool>> pauses;  // the application paused (true) or resumed before the frame
  std::vector<Event> events;                  // in the order they were delivered
  std::vector<std::pair<std::string, std::string>> notes;  // facts about the play, in order
  std::vector<Change> trace;                               // what changed on which frame, in order

  long FrameCount() const { return static_cast<long>(frameTimes.size()); }
  /// The first value of a setting or note, or empty.
  std::string Setting(const std::string& key) const;
  std::string Note(const std::string& key) const;
  /// Whether a frame's input is the quiet continuation of the previous one (nothing held, pressed or moved).
  static bool IsQuiet(const InputFrame& frame, const InputFrame& previous);

  /// Screen pixels to whole design units and back; the game sees `FromDesign(ToDesign(p))` while recording,
  /// which is what a replay gives it on a screen of the same size.
  static glm::vec2 ToDesign(glm::vec2 pixels, glm::ivec2 screen);
  static glm::vec2 FromDesign(glm::vec2 design, glm::ivec2 screen);
  /// Maps a frame's positions between pixels and design units: to design units the touches and the mouse,
  /// back also the touches' movement.
  static void FrameToDesign(InputFrame& frame, glm::ivec2 screen);
  static void FrameFromDesign(InputFrame& frame, glm::ivec2 screen);

  /// A frame time rounded to whole tenths of a millisecond, which a replay keeps in a byte or so; a window
  /// steps its frames by such times.
  static float RoundFrameTime(float seconds);
  static float FromTicks(long long ticks);  // tenths of a millisecond

  std::string Encode() const;
  /// Null with `error` set ("file: reason") when the bytes are not a replay of this format.
  static std::optional<Replay> Decode(const std::string& bytes, const std::string& fileName,
                                      std::string& error);
  bool Save(const std::string& path, std::string& error) const;
  static std::optional<Replay> Load(const std::string& path, std::string& error);
};

}  // namespace engine
