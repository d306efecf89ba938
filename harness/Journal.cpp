/*
 * Brackets each write to the wrapped store with two journal lines, and rebuilds from such lines
 * what was committed. SetInt uses B and C, DeleteKey b and c, DeleteAll a and z; ReplayJournal
 * knows the same pairs, so both sides must change together.
 */
#include "harness/Journal.h"

#include <unistd.h>

#include <sstream>

namespace harness {

JournalingPrefStore::JournalingPrefStore(std::unique_ptr<engine::PrefStore> inner, int journalFd,
                                         std::function<void(int, bool)> onWrite)
    : inner_(std::move(inner)), fd_(journalFd), onWrite_(std::move(onWrite)) {}

void JournalingPrefStore::Line(char what, const std::string& key, std::int64_t value) {
  // A key must hold no whitespace, since ReplayJournal splits the line there.
  const std::string line = std::string(1, what) + " " + key + " " + std::to_string(value) + "\n";
  (void)!::write(fd_, line.data(), line.size());
}

void JournalingPrefStore::Around(char before, char after, const std::string& key, std::int64_t value,
                                 const std::function<void()>& write) {
  Line(before, key, value);
  const int n = ++writes_;
  // Called once the opening line is out, so a kill from here on leaves this write recorded as in
  // flight.
  if (onWrite_) onWrite_(n, false);
  write();
  if (onWrite_) onWrite_(n, true);
  Line(after, key, value);
}

void JournalingPrefStore::SetInt(const std::string& key, std::int64_t value) {
  Around('B', 'C', key, value, [&] { inner_->SetInt(key, value); });
}

void JournalingPrefStore::DeleteKey(const std::string& key) {
  Around('b', 'c', key, 0, [&] { inner_->DeleteKey(key); });
}

void JournalingPrefStore::DeleteAll() {
  Around('a', 'z', "*", 0, [&] { inner_->DeleteAll(); });
}

JournalState ReplayJournal(const std::string& text, const JournalState::Values& start) {
  JournalState state;
  state.committed = start;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (in.eof() && !text.empty() && text.back() != '\n') break;  // a torn last line was never written whole
    std::istringstream words(line);
    char what = 0;
    std::string key;
    std::int64_t value = 0;
    words >> what >> key >> value;
    JournalState::Values after = state.committed;
    if (what == 'B' || what == 'C') after[key] = value;
    if (what == 'b' || what == 'c') after.erase(key);
    if (what == 'a' || what == 'z') after.clear();
    // An opening line leaves the committed values alone. With k at 3, "B k 5" keeps 3 committed
    // and notes 5 as the possible outcome; "C k 5" then commits 5 and clears the note.
    if (what == 'B' || what == 'b' || what == 'a') {
      state.ifInFlightCommitted = after;
    } else {
      state.committed = after;
      state.ifInFlightCommitted.reset();
    }
  }
  return state;
}

}  // namespace harness
