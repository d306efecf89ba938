/*
 * Runs the stored ending function at most once per subscription, however often it is reset or
 * moved.
 */
#include "engine/ads/AdSubscription.h"

namespace engine {

AdSubscription& AdSubscription::operator=(AdSubscription&& other) noexcept {
  if (this != &other) {
    Reset();
    end_ = std::move(other.end_);
    other.end_ = nullptr;
  }
  return *this;
}

void AdSubscription::Reset() {
  if (!end_) return;
  // Emptied before the call, so a Reset made from within end() finds nothing to run.
  auto end = std::move(end_);
  end_ = nullptr;
  end();
}

}  // namespace engine
