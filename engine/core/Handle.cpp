/*
 * Gives each tracked object a numbered slot and turns a slot id back into its object while it
 * lives. Slots are reused, and a generation count tells an old id from its successor.
 */
#include "engine/core/Handle.h"

namespace engine {

SlotTable::SlotTable() : entries_(1) {}

SlotId SlotTable::Add(Tracked* target) {
  uint32_t index;
  if (!freeList_.empty()) {
    index = freeList_.back();
    freeList_.pop_back();
  } else {
    index = static_cast<uint32_t>(entries_.size());
    entries_.push_back({});
  }
  auto& e = entries_[index];
  e.target = target;
  // First use of slot 1 gives {1, 1}; removal makes the generation 2 and reuse 3, so {1, 1} no
  // longer matches.
  ++e.generation;
  ++live_;
  return {index, e.generation};
}

void SlotTable::Remove(SlotId id) {
  auto& e = entries_[id.index];
  e.target = nullptr;
  ++e.generation;  // every handle to this slot now reads as none
  freeList_.push_back(id.index);
  --live_;
}

Tracked* SlotTable::Resolve(SlotId id) const {
  if (id.index == 0 || id.index >= entries_.size()) return nullptr;
  const auto& e = entries_[id.index];
  return e.generation == id.generation ? e.target : nullptr;
}

void Tracked::Track(SlotTable& table) {
  if (table_) return;
  table_ = &table;
  slot_ = table.Add(this);
}

Tracked::~Tracked() {
  if (table_) table_->Remove(slot_);
}

}  // namespace engine
