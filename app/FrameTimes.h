#pragma once
// Frame times of the window's loop, for reports.
#include <cstddef>
#include <vector>

namespace app {

/// The last frames' times in milliseconds; the oldest half goes when it is full.
class FrameTimes {
 public:
  static constexpr std::size_t kKept = 4096;
  void Add(float ms) {
    if (ms_.size() == kKept) ms_.erase(ms_.begin(), ms_.begin() + kKept / 2);
    ms_.push_back(ms);
  }
  void Clear() { ms_.clear(); }
  const std::vector<float>& Ms() const { return ms_; }

 private:
  std::vector<float> ms_;
};

}  // namespace app
