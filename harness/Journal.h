#pragma once
// The kill harness's record of the store's writes. The driver appends a line before each write reaches the
// store ("B") and one after it returned ("C"), each with a single write call so that a kill never tears one;
// the harness replays them to know what was committed and what was in flight when the process died.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/PrefStore.h"

namespace harness {

/// A store that journals every write of the store it wraps.
class JournalingPrefStore : public engine::PrefStore {
 public:
  /// `onWrite` runs after the "B" line of each write and before its "C" line, with the write's number (from
  /// 1) in this run and whether the write has returned.
  JournalingPrefStore(std::unique_ptr<engine::PrefStore> inner, int journalFd,
                      std::function<void(int, bool)> onWrite = nullptr);

  std::int64_t GetInt(const std::string& key, std::int64_t fallback = 0) const override {
    return inner_->GetInt(key, fallback);
  }
  void SetInt(const std::string& key, std::int64_t value) override;
  bool HasKey(const std::string& key) const override { return inner_->HasKey(key); }
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;
  std::map<std::string, std::int64_t> All() const override { return inner_->All(); }

 private:
  void Line(char what, const std::string& key, std::int64_t value);

  std::unique_ptr<engine::PrefStore> inner_;
  int fd_;
  std::function<void(int, bool)> onWrite_;
  void Around(char before, char after, const std::string& key, std::int64_t value,
              const std::function<void()>& write);
  int writes_ = 0;
};

/// What a journal says: the values committed, and the one write in flight when it stops.
struct JournalState {
  using Values = std::map<std::string, std::int64_t>;
  Values committed;
  /// The values as they are if the write in flight was committed too.
  std::optional<Values> ifInFlightCommitted;
};

/// Replays journal text over `start` (the values before the run).
JournalState ReplayJournal(const std::string& text, const JournalState::Values& start);

}  // namespace harness
