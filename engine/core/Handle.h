#pragma once
// Generational handles: every reference to another object or component goes through one,
// so a destroyed target reads as none instead of dangling.
#include <cstdint>

namespace engine {

struct SlotId {
  uint32_t index = 0;  // 0 is the null slot
  uint32_t generation = 0;
  friend bool operator==(const SlotId&, const SlotId&) = default;
};

/// Base of everything a handle may point at; registers itself in the process-wide slot table.
class Tracked {
 public:
  Tracked();
  virtual ~Tracked();
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;

  SlotId Slot() const { return slot_; }

  /// The live object in a slot, or null when it has gone (main thread only).
  [[nodiscard]] static Tracked* Resolve(SlotId id);
  /// Number of live tracked objects (for counters and benchmarks).
  static std::size_t LiveCount();

 private:
  SlotId slot_;
};

/// A checked weak reference to a Tracked-derived T.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* target) : id_(target ? target->Slot() : SlotId{}) {}  // NOLINT: implicit like a pointer

  [[nodiscard]] T* Get() const { return static_cast<T*>(Tracked::Resolve(id_)); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsNone() const { return Get() == nullptr; }
  void Reset() { id_ = {}; }
  SlotId Id() const { return id_; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_; }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  SlotId id_;
};

}  // namespace engine
