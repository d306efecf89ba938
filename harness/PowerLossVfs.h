#pragma once
// An SQLite VFS over files kept in memory that models a disk's cache: every write lands in the cache at once
// and reaches the disk only at a sync. A power cut keeps what was synced and, of the writes since, any
// subset in any order (none at all, if asked); the shared-memory index is lost with it.
#include <cstdint>
#include <random>

namespace harness {

class PowerLossVfs {
 public:
  /// Registers the VFS under `name` (not as the default).
  explicit PowerLossVfs(const char* name);
  ~PowerLossVfs();

  /// After `ops` more writes, syncs or truncates, power fails: from then on every file operation fails.
  void FailAfter(long ops);
  bool Failed() const;
  /// The disk as it is after the power failed (all files closed first): a fresh start reads it.
  void Cut(std::mt19937_64& random, bool keepNone);
  /// Every file gone.
  void Wipe();
  /// Writes, syncs and truncates so far.
  long Ops() const;

 private:
  struct State;
  State* state_;
};

}  // namespace harness
