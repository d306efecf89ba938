#include "engine/MemoryCounters.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdio>

namespace engine {

MemorySample MemoryCounters::Read() const {
  MemorySample sample;
#ifdef __EMSCRIPTEN__
  const struct mallinfo info = mallinfo();  // the browser's libc has the older form only
#else
  const struct mallinfo2 info = mallinfo2();
#endif
  // Large blocks are mapped one by one (hblkhd): in use and held alike.
  sample.heapUsed = info.uordblks + info.hblkhd;
  sample.heapSize = info.arena + info.hblkhd;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    unsigned long size = 0, resident = 0;
    if (std::fscanf(statm, "%lu %lu", &size, &resident) == 2) {
      const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
      sample.reserved = size * page;
      sample.allocated = resident * page;
    }
    std::fclose(statm);
  }
  return sample;
}

}  // namespace engine
