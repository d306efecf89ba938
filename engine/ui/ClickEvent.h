#pragma once
// A button's click event: listeners run at once, in the order they were added, on every Invoke.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

class ClickEvent {
 public:
  using Listener = std::function<void()>;

  /// Returns an id for RemoveListener.
  int AddListener(Listener listener) {
    listeners_.emplace_back(++lastId_, std::move(listener));
    return lastId_;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  int ListenerCount() const { return static_cast<int>(listeners_.size()); }

  /// Runs the listeners present when it is called (listeners added meanwhile wait for the next click).
  void Invoke() {
    auto snapshot = listeners_;
    for (auto& [id, listener] : snapshot)
      if (listener) listener();
  }

 private:
  std::vector<std::pair<int, Listener>> listeners_;
  int lastId_ = 0;
};

}  // namespace engine
