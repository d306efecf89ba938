#include "engine/core/Handle.h"

#include <vector>

namespace engine {
namespace {

struct Entry {
  Tracked* target = nullptr;
  uint32_t generation = 0;
};

struct SlotTable {
  std::vector<Entry> entries{Entry{}};
  std::vector<uint32_t> freeList;
  std::size_t live = 0;
};

SlotTable& Table() {
  static SlotTable table;
  return table;
}

}  // namespace

Tracked::Tracked() {
  auto& t = Table();
  uint32_t index;
  if (!t.freeList.empty()) {
    index = t.freeList.back();
    t.freeList.pop_back();
  } else {
    index = static_cast<uint32_t>(t.entries.size());
    t.entries.push_back({});
  }
  auto& e = t.entries[index];
  e.target = this;
  ++e.generation;
  slot_ = {index, e.generation};
  ++t.live;
}

Tracked::~Tracked() {
  auto& t = Table();
  auto& e = t.entries[slot_.index];
  e.target = nullptr;
  ++e.generation;  // every handle to this slot now reads as none
  t.freeList.push_back(slot_.index);
  --t.live;
}

Tracked* Tracked::Resolve(SlotId id) {
  if (id.index == 0) return nullptr;
  auto& t = Table();
  if (id.index >= t.entries.size()) return nullptr;
  const auto& e = t.entries[id.index];
  return e.generation == id.generation ? e.target : nullptr;
}

std::size_t Tracked::LiveCount() { return Table().live; }

}  // namespace engine
