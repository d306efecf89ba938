#pragma once
// Frame times as the machine measures them: the logic of each frame (everything but drawing), its drawing
// (the render phase and the presentation), the live frame rate, and a summary with the peak memory.
// The loop that steps the runtime brackets each frame with BeginFrame and EndFrame; the renderer and the
// window report their drawing time inside that bracket.
#include <chrono>
#include <string>
#include <vector>

namespace engine {

class Runtime;

class FrameStats {
 public:
  explicit FrameStats(Runtime& runtime);

  void BeginFrame();
  void AddDrawTime(double seconds);
  void EndFrame();

  /// Frames per second over the last half second or so of real time; 0 before two frames have ended.
  double FramesPerSecond() const;
  long Frames() const { return static_cast<long>(logic_.size()); }

  struct Spread {
    double median = 0, p90 = 0, p99 = 0, worst = 0;  // seconds
    std::vector<long> worstFrames;                   // frame numbers (from 1) of the five worst, worst first
  };
  Spread Logic() const { return SpreadOf(logic_); }
  Spread Drawing() const { return SpreadOf(draw_); }
  Spread Total() const;
  /// Each frame's logic and drawing time in seconds, in the order the frames ran.
  const std::vector<float>& LogicTimes() const { return logic_; }
  const std::vector<float>& DrawTimes() const { return draw_; }
  /// The spread of any such list of frame times, as the report gives it.
  static Spread SpreadOf(const std::vector<float>& seconds);

  /// Peak resident memory of this process so far, in bytes (0 where the system does not say).
  static long PeakResidentBytes();
  /// The summary printed by --stats.
  std::string Report() const;

 private:
  using Clock = std::chrono::steady_clock;

  Clock::time_point frameStart_{};
  double drawTime_ = 0;
  bool inFrame_ = false;
  std::vector<float> logic_;
  std::vector<float> draw_;
  std::vector<Clock::time_point> recentEnds_;  // ring of the last frame ends, for the frame rate
  std::size_t nextEnd_ = 0;
};

}  // namespace engine
