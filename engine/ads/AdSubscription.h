#pragma once
// A handler's place on an ad event. Ending it (by Reset or by destruction) waits for a call of the handler
// in progress on the ad service's thread, so no call starts or runs after it returns.
#include <functional>

namespace engine {

class AdSubscription {
 public:
  AdSubscription() = default;
  explicit AdSubscription(std::function<void()> end) : end_(std::move(end)) {}
  ~AdSubscription() { Reset(); }
  AdSubscription(AdSubscription&& other) noexcept : end_(std::move(other.end_)) { other.end_ = nullptr; }
  AdSubscription& operator=(AdSubscription&& other) noexcept;
  AdSubscription(const AdSubscription&) = delete;
  AdSubscription& operator=(const AdSubscription&) = delete;

  void Reset();
  bool Active() const { return static_cast<bool>(end_); }

 private:
  std::function<void()> end_;
};

}  // namespace engine
