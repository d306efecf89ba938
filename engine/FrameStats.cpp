/*
 * Turns clock readings taken around each frame into two parallel lists of seconds, logic and
 * drawing, and sums them up as percentiles, a live rate and a text report. A frame opens with
 * BeginFrame, gathers drawing time through AddDrawTime and closes with EndFrame, which appends one
 * entry to both lists, so an index means the same frame in each. The frame rate uses a separate
 * ring of recent frame ends.
 */
#include "engine/FrameStats.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <numeric>

namespace engine {
namespace {
constexpr std::size_t kRateWindow = 30;

std::string Line(const char* what, const FrameStats::Spread& s, double unit, const char* unitName) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, "%-8s median %8.3f  p90 %8.3f  p99 %8.3f  worst %8.3f %s  at frames",
                what, s.median * unit, s.p90 * unit, s.p99 * unit, s.worst * unit, unitName);
  std::string line = buffer;
  for (long f : s.worstFrames) line += " " + std::to_string(f);
  return line + "\n";
}
}  // namespace

FrameStats::FrameStats(Runtime&) { recentEnds_.reserve(kRateWindow); }

void FrameStats::BeginFrame() {
  frameStart_ = Clock::now();
  drawTime_ = 0;
  inFrame_ = true;
}

void FrameStats::AddDrawTime(double seconds) {
  if (inFrame_) drawTime_ += seconds;
}

void FrameStats::EndFrame() {
  if (!inFrame_) return;
  inFrame_ = false;
  const Clock::time_point end = Clock::now();
  const double whole = std::chrono::duration<double>(end - frameStart_).count();
  draw_.push_back(static_cast<float>(drawTime_));
  // Logic is what remains of the bracket after drawing; the floor of zero applies when the
  // reported drawing adds up to more than the bracket itself.
  logic_.push_back(static_cast<float>(std::max(0.0, whole - drawTime_)));
  if (recentEnds_.size() < kRateWindow)
    recentEnds_.push_back(end);
  else
    recentEnds_[nextEnd_] = end;
  nextEnd_ = (nextEnd_ + 1) % kRateWindow;
}

double FrameStats::FramesPerSecond() const {
  if (recentEnds_.size() < 2) return 0;
  // The newest end sits just before nextEnd_; the oldest at nextEnd_ once the ring is full.
  const std::size_t n = recentEnds_.size();
  // While the ring fills, nextEnd_ equals n: with 3 ends, (3 + 3 - 1) % 3 picks index 2. Adding n
  // first keeps the unsigned subtraction from wrapping when nextEnd_ is 0.
  const Clock::time_point newest = recentEnds_[(nextEnd_ + n - 1) % n];
  const Clock::time_point oldest = recentEnds_[n < kRateWindow ? 0 : nextEnd_];
  const double span = std::chrono::duration<double>(newest - oldest).count();
  // n ends enclose n - 1 intervals, so a full ring spanning 0.5 s gives 29 / 0.5 = 58.
  return span > 0 ? double(n - 1) / span : 0;
}

FrameStats::Spread FrameStats::SpreadOf(const std::vector<float>& seconds) {
  Spread s;
  if (seconds.empty()) return s;
  std::vector<float> sorted = seconds;
  std::sort(sorted.begin(), sorted.end());
  // The rank is cut down to a whole index without interpolation: with 10 entries the median takes
  // index 4 (from 4.5), and p90 and p99 both take 8.
  auto at = [&](double q) { return double(sorted[static_cast<std::size_t>(q * double(sorted.size() - 1))]); };
  s.median = at(0.5);
  s.p90 = at(0.9);
  s.p99 = at(0.99);
  s.worst = sorted.back();
  std::vector<std::size_t> order(seconds.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  const std::size_t keep = std::min<std::size_t>(5, order.size());
  // Indices are sorted instead of values, so that each slow frame keeps its position, from which
  // its number is made.
  std::partial_sort(order.begin(), order.begin() + keep, order.end(),
                    [&](std::size_t a, std::size_t b) { return seconds[a] > seconds[b]; });
  for (std::size_t i = 0; i < keep; ++i) s.worstFrames.push_back(static_cast<long>(order[i]) + 1);
  return s;
}

FrameStats::Spread FrameStats::Total() const {
  std::vector<float> total(logic_.size());
  for (std::size_t i = 0; i < total.size(); ++i) total[i] = logic_[i] + draw_[i];
  return SpreadOf(total);
}

long FrameStats::PeakResidentBytes() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  return usage.ru_maxrss * 1024L;  // kilobytes on Linux
}

std::string FrameStats::Report() const {
  std::string out = "Frames: " + std::to_string(Frames()) + "\n";
  out += Line("Logic", Logic(), 1e6, "us");
  out += Line("Drawing", Drawing(), 1e3, "ms");
  out += Line("Total", Total(), 1e3, "ms");
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "Peak memory: %.1f MB\n", double(PeakResidentBytes()) / (1024 * 1024));
  return out + buffer;
}

}  // namespace engine
