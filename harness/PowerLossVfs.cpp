/*
 * Keeps SQLite's files in memory twice, as the cache that reads see and as the disk that a cut
 * leaves. Write and Truncate change the cache and queue an Op, Sync copies the cache to the disk
 * and empties the queue, and Cut plays a random part of the queue onto the disk. These calls and
 * Delete pass through Tick, which counts them and turns the power off at the operation FailAfter
 * chose. The failed flag is shared by all files and stays set until Cut or Wipe clears it.
 */
#include "harness/PowerLossVfs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace harness {

struct PowerLossVfs::State {
  struct Op {
    bool truncate = false;
    sqlite3_int64 offset = 0;  // the size, for a truncate
    std::vector<unsigned char> bytes;
  };
  struct File {
    std::vector<unsigned char> disk;   // what survives a power cut
    std::vector<unsigned char> cache;  // what reads see
    std::vector<Op> unsynced;
    std::vector<std::unique_ptr<std::vector<unsigned char>>> shm;  // volatile
  };
  // Lives in raw memory that SQLite allocates and frees, so Open constructs the shared_ptr in
  // place and Close destroys it by hand. The base has to come first for the cast in H.
  struct Handle {
    sqlite3_file base;
    State* state;
    std::shared_ptr<File> file;
  };

  sqlite3_vfs vfs{};
  sqlite3_io_methods methods{};
  std::string name;
  std::map<std::string, std::shared_ptr<File>> files;
  long ops = 0;
  // An absolute value of ops, not a remaining count; negative means no failure is planned.
  long failAt = -1;
  bool failed = false;

  // True when power is still on; counts the operation.
  bool Tick() {
    // The operation that reaches failAt fails itself. With ops at 10, FailAfter(3) sets failAt to
    // 13: two operations succeed, and the third gets an error and changes nothing.
    if (failed) return false;
    ++ops;
    if (failAt >= 0 && ops >= failAt) failed = true;
    return !failed;
  }

  static Handle* H(sqlite3_file* f) { return reinterpret_cast<Handle*>(f); }
  static void Apply(std::vector<unsigned char>& data, const Op& op) {
    if (op.truncate) {
      data.resize(static_cast<size_t>(op.offset));
      return;
    }
    const size_t end = static_cast<size_t>(op.offset) + op.bytes.size();
    // An operation beyond the end fills the gap with zeros: 4096 bytes at offset 4096 on an empty
    // file make 8192 bytes. Cut relies on this when it keeps a later write but not an earlier one.
    if (data.size() < end) data.resize(end);
    std::memcpy(data.data() + op.offset, op.bytes.data(), op.bytes.size());
  }

  static int Close(sqlite3_file* f) {
    H(f)->file.~shared_ptr();
    return SQLITE_OK;
  }
  static int Read(sqlite3_file* f, void* out, int n, sqlite3_int64 offset) {
    Handle* h = H(f);
    if (h->state->failed) return SQLITE_IOERR_READ;
    const auto& data = h->file->cache;
    // Reading 64 bytes at offset 80 of a 100-byte file gives 20 and zeros the other 44, as SQLite
    // expects of a short read. Past the end the difference is negative and is raised to 0.
    const sqlite3_int64 have = std::max<sqlite3_int64>(0, std::min<sqlite3_int64>(n, data.size() - offset));
    if (have > 0) std::memcpy(out, data.data() + offset, static_cast<size_t>(have));
    if (have < n) {
      std::memset(static_cast<char*>(out) + have, 0, static_cast<size_t>(n - have));
      return SQLITE_IOERR_SHORT_READ;
    }
    return SQLITE_OK;
  }
  static int Write(sqlite3_file* f, const void* in, int n, sqlite3_int64 offset) {
    Handle* h = H(f);
    if (!h->state->Tick()) return SQLITE_IOERR_WRITE;
    Op op;
    op.offset = offset;
    op.bytes.assign(static_cast<const unsigned char*>(in), static_cast<const unsigned char*>(in) + n);
    Apply(h->file->cache, op);
    h->file->unsynced.push_back(std::move(op));
    return SQLITE_OK;
  }
  static int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    Handle* h = H(f);
    if (!h->state->Tick()) return SQLITE_IOERR_TRUNCATE;
    Op op;
    op.truncate = true;
    op.offset = size;
    Apply(h->file->cache, op);
    h->file->unsynced.push_back(std::move(op));
    return SQLITE_OK;
  }
  static int Sync(sqlite3_file* f, int) {
    Handle* h = H(f);
    if (!h->state->Tick()) return SQLITE_IOERR_FSYNC;
    h->file->disk = h->file->cache;
    // If these stayed queued, Cut could put an old write over newer synced bytes.
    h->file->unsynced.clear();
    return SQLITE_OK;
  }
  static int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    if (H(f)->state->failed) return SQLITE_IOERR_FSTAT;
    *size = static_cast<sqlite3_int64>(H(f)->file->cache.size());
    return SQLITE_OK;
  }
  // No lock state is kept, and CheckReservedLock reports no holder, which fits one connection per
  // file at a time.
  static int Lock(sqlite3_file* f, int) { return H(f)->state->failed ? SQLITE_IOERR_LOCK : SQLITE_OK; }
  static int Unlock(sqlite3_file*, int) { return SQLITE_OK; }
  static int CheckReservedLock(sqlite3_file*, int* out) {
    *out = 0;
    return SQLITE_OK;
  }
  static int FileControl(sqlite3_file*, int, void*) { return SQLITE_NOTFOUND; }
  static int SectorSize(sqlite3_file*) { return 512; }
  // Promises neither atomic nor ordered writes, so SQLite must not count on what Cut breaks.
  static int DeviceCharacteristics(sqlite3_file*) { return 0; }
  static int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    Handle* h = H(f);
    if (h->state->failed) return SQLITE_IOERR_SHMMAP;
    auto& shm = h->file->shm;
    if (static_cast<int>(shm.size()) <= region) {
      if (!extend) {
        *out = nullptr;
        return SQLITE_OK;
      }
      // Fills in skipped regions too: asking for region 2 first adds 0, 1 and 2. Each has its own
      // allocation, so pointers already handed out stay valid as the list grows.
      while (static_cast<int>(shm.size()) <= region)
        shm.push_back(std::make_unique<std::vector<unsigned char>>(static_cast<size_t>(size), 0));
    }
    *out = shm[static_cast<size_t>(region)]->data();
    return SQLITE_OK;
  }
  static int ShmLock(sqlite3_file* f, int, int, int) {
    return H(f)->state->failed ? SQLITE_IOERR_SHMLOCK : SQLITE_OK;
  }
  static void ShmBarrier(sqlite3_file*) {}
  static int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    if (deleteFlag) H(f)->file->shm.clear();
    return SQLITE_OK;
  }

  static State* S(sqlite3_vfs* vfs) { return static_cast<State*>(vfs->pAppData); }
  static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    State* s = S(vfs);
    Handle* h = H(f);
    // Left null on each failing path, so that SQLite doesn't call Close on a shared_ptr that was
    // never constructed.
    h->base.pMethods = nullptr;
    if (s->failed) return SQLITE_IOERR;
    std::shared_ptr<File> file;
    if (!name) {
      // An unnamed temporary file stays out of the map, so Cut and Wipe don't reach it and it goes
      // with its handle.
      file = std::make_shared<File>();
    } else if (auto it = s->files.find(name); it != s->files.end()) {
      file = it->second;
    } else if (flags & SQLITE_OPEN_CREATE) {
      file = s->files[name] = std::make_shared<File>();
    } else {
      return SQLITE_CANTOPEN;
    }
    new (&h->file) std::shared_ptr<File>(std::move(file));
    h->state = s;
    h->base.pMethods = &s->methods;
    if (outFlags) *outFlags = flags;
    return SQLITE_OK;
  }
  static int Delete(sqlite3_vfs* vfs, const char* name, int) {
    State* s = S(vfs);
    if (!s->Tick()) return SQLITE_IOERR_DELETE;
    // Takes effect at once, and no cut brings the file back. A handle still open keeps its File
    // alive through the shared_ptr.
    s->files.erase(name);
    return SQLITE_OK;
  }
  static int Access(sqlite3_vfs* vfs, const char* name, int, int* out) {
    *out = S(vfs)->files.count(name) ? 1 : 0;
    return SQLITE_OK;
  }
  static int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    sqlite3_snprintf(n, out, "%s", name);
    return SQLITE_OK;
  }
  static int Randomness(sqlite3_vfs*, int n, char* out) {
    std::memset(out, 7, static_cast<size_t>(n));
    return n;
  }
  static int Sleep(sqlite3_vfs*, int micro) { return micro; }
  static int CurrentTime(sqlite3_vfs*, double* now) {
    *now = 2461000.5;
    return SQLITE_OK;
  }
  static int LastError(sqlite3_vfs*, int, char*) { return 0; }
};

PowerLossVfs::PowerLossVfs(const char* name) : state_(new State) {
  State& s = *state_;
  s.name = name;
  // Version 2 includes the shared-memory calls but not Fetch and Unfetch, hence the nulls at the
  // end.
  s.methods = {2,
               State::Close,
               State::Read,
               State::Write,
               State::Truncate,
               State::Sync,
               State::FileSize,
               State::Lock,
               State::Unlock,
               State::CheckReservedLock,
               State::FileControl,
               State::SectorSize,
               State::DeviceCharacteristics,
               State::ShmMap,
               State::ShmLock,
               State::ShmBarrier,
               State::ShmUnmap,
               nullptr,
               nullptr};
  s.vfs.iVersion = 1;
  s.vfs.szOsFile = sizeof(State::Handle);
  s.vfs.mxPathname = 512;
  s.vfs.zName = s.name.c_str();
  s.vfs.pAppData = &s;
  s.vfs.xOpen = State::Open;
  s.vfs.xDelete = State::Delete;
  s.vfs.xAccess = State::Access;
  s.vfs.xFullPathname = State::FullPathname;
  s.vfs.xRandomness = State::Randomness;
  s.vfs.xSleep = State::Sleep;
  s.vfs.xCurrentTime = State::CurrentTime;
  s.vfs.xGetLastError = State::LastError;
  sqlite3_vfs_register(&s.vfs, 0);
}

PowerLossVfs::~PowerLossVfs() {
  // Comes before the delete because SQLite's list points into State. Open files use its methods
  // table too, so they must be closed by now.
  sqlite3_vfs_unregister(&state_->vfs);
  delete state_;
}

void PowerLossVfs::FailAfter(long ops) { state_->failAt = state_->ops + ops; }
bool PowerLossVfs::Failed() const { return state_->failed; }
long PowerLossVfs::Ops() const { return state_->ops; }

void PowerLossVfs::Cut(std::mt19937_64& random, bool keepNone) {
  for (auto& [name, file] : state_->files) {
    std::vector<State::Op>& ops = file->unsynced;
    // Order matters where operations overlap: of two writes to the same page, the older may land
    // last and win. Each one is then kept with a chance of one half.
    std::shuffle(ops.begin(), ops.end(), random);
    if (!keepNone)
      for (const State::Op& op : ops)
        if (random() % 2) State::Apply(file->disk, op);
    ops.clear();
    file->cache = file->disk;
    // Frees memory that ShmMap handed out, which is why files have to be closed before a cut.
    file->shm.clear();
  }
  state_->failed = false;
  state_->failAt = -1;
}

void PowerLossVfs::Wipe() {
  state_->files.clear();
  state_->failed = false;
  state_->failAt = -1;
}

}  // namespace harness
