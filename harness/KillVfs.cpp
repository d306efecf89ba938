/*
 * Wraps SQLite's default VFS so that a counted file operation can end the process. Each file
 * SQLite opens is a KillFile with the real file behind it, to which the calls are forwarded.
 * Writes, truncates, syncs and deletes go through Mutating, which calls Step on both sides of the
 * real call; the other calls leave the countdown alone. InstallKillVfs has to run first, then
 * ArmKill and DisarmKill set the shared countdown.
 */
#include "harness/KillVfs.h"

#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>

namespace harness {
namespace {

struct KillFile {
  // Has to stay the first member: SQLite passes a pointer to this part, and Real casts it back to
  // the whole struct.
  sqlite3_file base;
  sqlite3_file* real;  // follows this struct in the same allocation
};

sqlite3_vfs* realVfs = nullptr;
sqlite3_vfs killVfs;
sqlite3_io_methods methods;
std::atomic<int> countdown{0};
std::atomic<bool> killBefore{false};

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<KillFile*>(f)->real; }

// Runs twice for an operation but counts only on the side that killBefore names. fetch_sub returns
// the old value, so the step from 1 to 0 kills: after ArmKill(3, false) two operations pass, and
// the third reaches the file before the process dies.
void Step(bool before) {
  int left = countdown.load();
  if (left <= 0 || killBefore.load() != before) return;
  if (countdown.fetch_sub(1) == 1) ::kill(::getpid(), SIGKILL);
}

template <class F>
int Mutating(F op) {
  Step(true);
  int rc = op();
  Step(false);
  return rc;
}

int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 o) {
  return Real(f)->pMethods->xRead(Real(f), p, n, o);
}
int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
  return Mutating([&] { return Real(f)->pMethods->xWrite(Real(f), p, n, o); });
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  return Mutating([&] { return Real(f)->pMethods->xTruncate(Real(f), size); });
}
int Sync(sqlite3_file* f, int flags) {
  return Mutating([&] { return Real(f)->pMethods->xSync(Real(f), flags); });
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); }
int Unlock(sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); }
int CheckReservedLock(sqlite3_file* f, int* out) {
  return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
  return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }
int Fetch(sqlite3_file* f, sqlite3_int64 o, int n, void** out) {
  return Real(f)->pMethods->xFetch(Real(f), o, n, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), o, p); }

int Open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
  auto* file = reinterpret_cast<KillFile*>(f);
  file->real = reinterpret_cast<sqlite3_file*>(file + 1);
  int rc = realVfs->xOpen(realVfs, name, file->real, flags, outFlags);
  // SQLite calls xClose on any file whose pMethods is set, even after a failed open. Without
  // methods on the real file, Close would call through null.
  file->base.pMethods = file->real->pMethods ? &methods : nullptr;
  return rc;
}
int Delete(sqlite3_vfs*, const char* name, int syncDir) {
  return Mutating([&] { return realVfs->xDelete(realVfs, name, syncDir); });
}

}  // namespace

void InstallKillVfs() {
  // Looked up before the registration below, after which the default is killVfs itself and Open
  // would call itself.
  realVfs = sqlite3_vfs_find(nullptr);
  methods = {3,
             Close,
             Read,
             Write,
             Truncate,
             Sync,
             FileSize,
             Lock,
             Unlock,
             CheckReservedLock,
             FileControl,
             SectorSize,
             DeviceCharacteristics,
             ShmMap,
             ShmLock,
             ShmBarrier,
             ShmUnmap,
             Fetch,
             Unfetch};
  killVfs = *realVfs;
  killVfs.zName = "kill";
  // SQLite allocates this many bytes per file, so they must hold both structs.
  killVfs.szOsFile = static_cast<int>(sizeof(KillFile)) + realVfs->szOsFile;
  killVfs.xOpen = Open;
  killVfs.xDelete = Delete;
  killVfs.pNext = nullptr;
  sqlite3_vfs_register(&killVfs, 1);
}

void ArmKill(int op, bool before) {
  // Set before the countdown, since a positive countdown is what arms Step.
  killBefore = before;
  countdown = op;
}

void DisarmKill() { countdown = 0; }

}  // namespace harness
