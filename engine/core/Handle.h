#pragma once
// Generational handles: every reference to another object or component goes through one,
// so a destroyed target reads as none instead of dangling.
//
// Each runtime has its own slot table; a handle remembers the table of its target. A handle must not be
// read after its target's runtime is gone (handles live in components, which go with their runtime).
#include <cstdint>
#include <vector>

#include "engine/Check.h"

namespace engine {

struct SlotId {
  uint32_t index = 0;  // 0 is the null slot
  uint32_t generation = 0;
  friend bool operator==(const SlotId&, const SlotId&) = default;
};

class Tracked;

/// The slots of one runtime's objects, scenes and components (used from that runtime's thread only).
class SlotTable {
 public:
  SlotTable();
  SlotTable(const SlotTable&) = delete;
  SlotTable& operator=(const SlotTable&) = delete;

  /// The live target of a slot, or null when it has gone.
  [[nodiscard]] Tracked* Resolve(SlotId id) const;
  /// Number of live tracked targets (for counters and benchmarks).
  std::size_t LiveCount() const { return live_; }

 private:
  friend class Tracked;
  struct Entry {
    Tracked* target = nullptr;
    uint32_t generation = 0;
  };
  SlotId Add(Tracked* target);
  void Remove(SlotId id);

  std::vector<Entry> entries_;
  std::vector<uint32_t> freeList_;
  std::size_t live_ = 0;
};

/// Base of everything a handle may point at; it takes a slot in its runtime's table.
class Tracked {
 public:
  virtual ~Tracked();
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;

  SlotId Slot() const { return slot_; }
  SlotTable* Slots() const { return table_; }

 protected:
  Tracked() = default;
  explicit Tracked(SlotTable& table) { Track(table); }
  /// Takes a slot (a component does when it is attached to its object).
  void Track(SlotTable& table);

 private:
  SlotTable* table_ = nullptr;
  SlotId slot_;
};

/// A checked weak reference to a Tracked-derived T.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* target)  // NOLINT: implicit like a pointer
      : table_(target ? target->Slots() : nullptr), id_(target ? target->Slot() : SlotId{}) {}

  [[nodiscard]] T* Get() const { return table_ ? static_cast<T*>(table_->Resolve(id_)) : nullptr; }
  T* operator->() const {
    T* target = Get();
    ENGINE_CHECK(target,
                 "Ref<>-> on a handle that reads none (never set, or its target was destroyed): "
                 "test the handle first (if (ref)) or use Get() and check for null");
    return target;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return table_ && table_->Resolve(id_); }
  bool IsNone() const { return !*this; }
  void Reset() { table_ = nullptr, id_ = {}; }
  SlotId Id() const { return id_; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.table_ == b.table_ && a.id_ == b.id_; }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  SlotTable* table_ = nullptr;
  SlotId id_;
};

}  // namespace engine
