#pragma once
// An event of an ad object, raised on the ad service's thread as a mobile ads SDK raises its events.
// Handlers run with the event locked, so ending a subscription from another thread waits for them.
#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/ads/AdSubscription.h"

namespace engine {

struct AdFailedToLoadEventArgs {
  std::string message;
};

template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(const Args&...)>;

  [[nodiscard]] AdSubscription Subscribe(Handler handler) {
    std::lock_guard lock(core_->mutex);
    int id = ++core_->nextId;
    core_->handlers.emplace_back(id, std::move(handler));
    std::weak_ptr<Core> weak = core_;
    return AdSubscription([weak, id] {
      if (auto core = weak.lock()) {
        std::lock_guard lock(core->mutex);
        std::erase_if(core->handlers, [id](auto& entry) { return entry.first == id; });
      }
    });
  }

  void Raise(const Args&... args) const {
    std::lock_guard lock(core_->mutex);
    // A handler may subscribe or end a subscription on this event: walk the ids present at the start and
    // skip those that have gone since.
    std::vector<int> ids;
    for (auto& entry : core_->handlers) ids.push_back(entry.first);
    for (int id : ids) {
      auto it = std::find_if(core_->handlers.begin(), core_->handlers.end(),
                             [id](auto& entry) { return entry.first == id; });
      if (it == core_->handlers.end()) continue;
      Handler handler = it->second;
      handler(args...);
    }
  }

  std::size_t HandlerCount() const {
    std::lock_guard lock(core_->mutex);
    return core_->handlers.size();
  }

 private:
  struct Core {
    std::recursive_mutex mutex;
    int nextId = 0;
    std::vector<std::pair<int, Handler>> handlers;
  };
  std::shared_ptr<Core> core_ = std::make_shared<Core>();
};

}  // namespace engine
