#pragma once
// The process's memory counters, read on demand (the debug overlay shows them).
#include <cstddef>

namespace engine {

class Runtime;

struct MemorySample {
  // The allocator's heap: bytes handed out to the program, and bytes it holds from the system for them.
  std::size_t heapUsed = 0;
  std::size_t heapSize = 0;
  // The whole process: resident bytes, and bytes of its address space.
  std::size_t allocated = 0;
  std::size_t reserved = 0;
};

class MemoryCounters {
 public:
  explicit MemoryCounters(Runtime&) {}
  virtual ~MemoryCounters() = default;
  virtual MemorySample Read() const;
};

}  // namespace engine
