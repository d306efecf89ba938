/*
 * Keeps integer preferences under string keys in an SQLite file, with a layer in memory for
 * changes the file has refused. OpenPrefStore tries the file and falls back to a store held purely
 * in memory. In SqlitePrefStore, reads consult unsaved_ first, then clearedUnsaved_, then the
 * table, so callers see their own changes even when these were not saved. A later write that
 * succeeds triggers WriteBackUnsaved, which moves the whole layer into the file in one
 * transaction.
 */
#include "engine/PrefStore.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {
namespace fs = std::filesystem;

namespace {
#ifdef __EMSCRIPTEN__
// In the browser the data folder is IndexedDB mirrored in memory: the page copies each commit out to it.
// No shared memory for a write-ahead log there; a rollback journal commits into the file itself.
constexpr const char* kJournalMode = "PRAGMA journal_mode=DELETE";
void Persist() { EM_ASM(if (Module.sushiPersist) Module.sushiPersist();); }
#else
constexpr const char* kJournalMode = "PRAGMA journal_mode=WAL";
void Persist() {}
#endif
}  // namespace

std::int64_t MemoryPrefStore::GetInt(const std::string& key, std::int64_t fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

// The statements go first, because sqlite3_close refuses a connection that still has any;
// finalizing a null statement does nothing.
SqlitePrefStore::~SqlitePrefStore() {
  sqlite3_finalize(get_);
  sqlite3_finalize(set_);
  sqlite3_finalize(del_);
  sqlite3_close(db_);
}

int SqlitePrefStore::Exec(const char* sql) const { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

// Returns an SQLite result code. The store reaches `out` only at the very end, so an early return
// destroys it, closes its handle and leaves `out` as it was.
int SqlitePrefStore::TryOpen(const std::string& path, const OpenSettings& settings, bool readOnly,
                             bool immutable, std::unique_ptr<SqlitePrefStore>& out) {
  std::unique_ptr<SqlitePrefStore> store(new SqlitePrefStore());
  store->path_ = path;
  int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  std::string name = path;
  if (immutable) {
    // Read as it is, without the lock and index files a folder that takes no writes cannot hold.
    name = "file:";
    // In a URI these characters would start an escape, a query or a fragment, so "a?b" becomes
    // "file:a%3Fb?immutable=1". The unsigned type keeps bytes from 0x80 up out of the control
    // character test.
    for (unsigned char c : path) {
      if (c == '%' || c == '?' || c == '#' || c < 0x20) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%%%02X", c);
        name += hex;
      } else {
        name += static_cast<char>(c);
      }
    }
    name += "?immutable=1";
    flags |= SQLITE_OPEN_URI;
  }
  int rc = sqlite3_open_v2(name.c_str(), &store->db_, flags, settings.vfs);
  if (rc != SQLITE_OK) return rc;
  sqlite3_extended_result_codes(store->db_, 1);
  sqlite3_busy_timeout(store->db_, settings.busyTimeoutMs);
  // WAL with normal sync: a committed write is in the log file before the call returns, so it survives the
  // process being killed; a power cut can lose the last writes but leaves the earlier ones whole.
  if (!readOnly) {
    if ((rc = store->Exec(kJournalMode)) != SQLITE_OK ||
        (rc = store->Exec("PRAGMA synchronous=NORMAL")) != SQLITE_OK ||
        (rc = store->Exec(
             "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)")) != SQLITE_OK)
      return rc;
  }
  sqlite3_stmt* check = nullptr;
  rc = sqlite3_prepare_v2(store->db_, "PRAGMA quick_check", -1, &check, nullptr);
  if (rc == SQLITE_OK) {
    // The first row says "ok" or describes a problem. A problem is turned into SQLITE_CORRUPT, the
    // code that makes Open move the file aside.
    rc = sqlite3_step(check);
    if (rc == SQLITE_ROW)
      rc = std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok" ? SQLITE_OK
                                                                                             : SQLITE_CORRUPT;
  }
  sqlite3_finalize(check);
  if (rc != SQLITE_OK) return rc;
  if ((rc = sqlite3_prepare_v2(store->db_, "SELECT value FROM prefs WHERE key=?", -1, &store->get_,
                               nullptr)) != SQLITE_OK)
    return rc;
  if (!readOnly && ((rc = sqlite3_prepare_v2(store->db_,
                                             "INSERT INTO prefs(key,value) VALUES(?,?) "
                                             "ON CONFLICT(key) DO UPDATE SET value=excluded.value",
                                             -1, &store->set_, nullptr)) != SQLITE_OK ||
                    (rc = sqlite3_prepare_v2(store->db_, "DELETE FROM prefs WHERE key=?", -1, &store->del_,
                                             nullptr)) != SQLITE_OK))
    return rc;
  // A file without write permission opens for reading only, without an error.
  store->readOnly_ = readOnly || sqlite3_db_readonly(store->db_, "main") == 1;
  out = std::move(store);
  return SQLITE_OK;
}

std::unique_ptr<SqlitePrefStore> SqlitePrefStore::Open(const std::string& path,
                                                       const OpenSettings& settings) {
  std::unique_ptr<SqlitePrefStore> store;
  // A caller who wants reading only skips the writable attempt; the code set here merely steers it
  // past the repair branch to the reading one below.
  int rc = settings.readOnly ? SQLITE_READONLY : TryOpen(path, settings, false, false, store);
  if (rc == SQLITE_OK) {
    if (!store->Writable())
      Log::Error("Preference store " + path +
                 " is read-only; progress is shown, but this run's results cannot be saved");
    return store;
  }
  // Extended codes keep the primary one in their low byte: 267 & 0xff is 11, SQLITE_CORRUPT.
  const int primary = rc & 0xff;
  std::error_code ec;
  if (!settings.readOnly && (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) && fs::exists(path, ec)) {
    // Never wipe what the player has: the unreadable file is kept beside the new one.
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::gmtime(&now));
    std::string aside = path + ".unreadable-" + stamp;
    // A rename can replace an existing file, so a free name is sought first; a second file set
    // aside within the same second gets "-1".
    for (int n = 1; fs::exists(aside, ec); ++n)
      aside = path + ".unreadable-" + stamp + "-" + std::to_string(n);
    fs::rename(path, aside, ec);
    if (ec) {
      Log::Error("Preference store " + path + " could not be read and cannot be moved aside (" +
                 ec.message() + "); progress is kept in memory only for this run");
      return nullptr;
    }
    // SQLite finds these companions by the database's name, so they move along with the old file
    // and are not taken for the fresh one's.
    for (const char* suffix : {"-wal", "-shm"}) {
      std::error_code ignored;
      if (fs::exists(path + suffix, ignored)) fs::rename(path + suffix, aside + suffix, ignored);
    }
    Log::Error("Preference store " + path + " could not be read; kept it as " + aside +
               " and started a fresh store");
    rc = TryOpen(path, settings, false, false, store);
    if (rc == SQLITE_OK) return store;
    Log::Error("Preference store " + path + " cannot be made (" + sqlite3_errstr(rc) +
               "); progress is kept in memory only for this run");
    return nullptr;
  }
  // Locked by another program: reading would wait just as long, and the file is left as it is.
  if (primary != SQLITE_BUSY && primary != SQLITE_LOCKED) {
    // Without a log, everything is in the file: reading it as it is leaves no lock or index files behind.
    const bool logged = fs::exists(path + "-wal", ec);
    // With a log present, the file is opened normally, since the log may hold commits the main
    // file lacks and an immutable open would pass over them.
    int readRc = TryOpen(path, settings, true, !logged, store);
    // When that fails, for instance because the index file cannot be made, the main file is read
    // alone, without what is only in the log. A busy file is not retried this way.
    if (readRc != SQLITE_OK && logged && (readRc & 0xff) != SQLITE_BUSY && fs::exists(path, ec))
      readRc = TryOpen(path, settings, true, true, store);
    if (readRc == SQLITE_OK) {
      if (!settings.readOnly)
        Log::Error("Preference store " + path + " cannot be written (" + sqlite3_errstr(rc) +
                   "); progress is shown, but this run's results cannot be saved");
      return store;
    }
    // Until here rc held only the starting value for this mode; the message below needs the real
    // failure.
    if (settings.readOnly) rc = readRc;
  }
  Log::Error(
      "Preference store " + path + " cannot be opened (" + sqlite3_errstr(rc) + ")" +
      (settings.readOnly ? "" : "; progress is kept in memory only for this run, the file is left as it is"));
  return nullptr;
}

// Logs the first failure of a series; WriteBackUnsaved re-arms it. Callers run it right after the
// failing call, because sqlite3_errmsg describes the latest one on the connection, and they record
// the change in memory themselves.
void SqlitePrefStore::KeepInMemory(const std::string& what) {
  if (failureSaid_) return;
  failureSaid_ = true;
  Log::Error("Preference store " + path_ + ": " + what + " (" + sqlite3_errmsg(db_) +
             "); this and later unsaved results are kept in memory only for this run");
}

// An entry in unsaved_ outranks the file, and an empty one means deleted: if the file holds 3 for
// a key whose deletion was refused, the result is still nullopt. After a refused DeleteAll the
// file's rows count as gone, so the table is not asked. A failed read also looks like a missing
// key.
std::optional<std::int64_t> SqlitePrefStore::Stored(const std::string& key) const {
  if (auto it = unsaved_.find(key); it != unsaved_.end()) return it->second;
  if (clearedUnsaved_) return std::nullopt;
  sqlite3_reset(get_);
  sqlite3_bind_text(get_, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  std::optional<std::int64_t> value;
  if (sqlite3_step(get_) == SQLITE_ROW) value = sqlite3_column_int64(get_, 0);
  sqlite3_reset(get_);
  return value;
}

std::int64_t SqlitePrefStore::GetInt(const std::string& key, std::int64_t fallback) const {
  return Stored(key).value_or(fallback);
}

bool SqlitePrefStore::HasKey(const std::string& key) const { return Stored(key).has_value(); }

void SqlitePrefStore::SetInt(const std::string& key, std::int64_t value) {
  bool saved = false;
  if (!readOnly_) {
    sqlite3_reset(set_);
    sqlite3_bind_text(set_, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(set_, 2, value);
    saved = sqlite3_step(set_) == SQLITE_DONE;
    if (!saved) KeepInMemory("writing " + key + " failed");
    sqlite3_reset(set_);
    if (saved) Persist();
  }
  // While a clear is pending, even a saved value must stay in unsaved_, since the write-back
  // empties the table first. Say the file holds a=1 and DeleteAll was refused: setting b=2 saves
  // it and keeps it here, then the write-back deletes both rows and inserts b=2 again.
  if (saved && !clearedUnsaved_)
    unsaved_.erase(key);
  else
    unsaved_[key] = value;
  if (saved) WriteBackUnsaved();
}

void SqlitePrefStore::DeleteKey(const std::string& key) {
  bool saved = false;
  if (!readOnly_) {
    sqlite3_reset(del_);
    sqlite3_bind_text(del_, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    saved = sqlite3_step(del_) == SQLITE_DONE;
    if (!saved) KeepInMemory("deleting " + key + " failed");
    sqlite3_reset(del_);
    if (saved) Persist();
  }
  // The same rule as in SetInt, with an empty entry marking the key as deleted so that reads do
  // not find the file's old row.
  if (saved && !clearedUnsaved_)
    unsaved_.erase(key);
  else
    unsaved_[key] = std::nullopt;
  if (saved) WriteBackUnsaved();
}

void SqlitePrefStore::WriteBackUnsaved() {
  if (unsaved_.empty() && !clearedUnsaved_) return;
  // The file takes again: what it refused earlier goes in now, all of it or none.
  if (Exec("BEGIN IMMEDIATE") != SQLITE_OK) return;
  // The pending clear must come before the entries, or it would delete the values they put in.
  bool ok = !clearedUnsaved_ || Exec("DELETE FROM prefs") == SQLITE_OK;
  for (auto it = unsaved_.begin(); ok && it != unsaved_.end(); ++it) {
    sqlite3_stmt* write = it->second ? set_ : del_;
    sqlite3_reset(write);
    sqlite3_bind_text(write, 1, it->first.c_str(), -1, SQLITE_TRANSIENT);
    if (it->second) sqlite3_bind_int64(write, 2, *it->second);
    ok = sqlite3_step(write) == SQLITE_DONE;
    sqlite3_reset(write);
  }
  // After a failure the rollback restores the file and the layer is untouched, so it can be tried
  // again whole. It is emptied only once the commit has succeeded.
  if (!ok || Exec("COMMIT") != SQLITE_OK) {
    Exec("ROLLBACK");
    return;
  }
  Persist();
  unsaved_.clear();
  clearedUnsaved_ = false;
  failureSaid_ = false;
  Log::Info("Preference store " + path_ + ": the results kept in memory are saved now");
}

void SqlitePrefStore::DeleteAll() {
  // Earlier unsaved changes are overtaken by the clear, whether or not the file accepts it.
  unsaved_.clear();
  if (!readOnly_ && Exec("DELETE FROM prefs") == SQLITE_OK) {
    clearedUnsaved_ = false;
    Persist();
    return;
  }
  if (!readOnly_) KeepInMemory("clearing failed");
  clearedUnsaved_ = true;
}

std::map<std::string, std::int64_t> SqlitePrefStore::All() const {
  std::map<std::string, std::int64_t> out;
  if (!clearedUnsaved_) {
    sqlite3_stmt* all = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &all, nullptr) == SQLITE_OK)
      while (sqlite3_step(all) == SQLITE_ROW)
        out[reinterpret_cast<const char*>(sqlite3_column_text(all, 0))] = sqlite3_column_int64(all, 1);
    sqlite3_finalize(all);
  }
  // Laid over the file's rows with the same precedence as in Stored; an empty entry takes the row
  // out.
  for (auto& [key, value] : unsaved_)
    if (value)
      out[key] = *value;
    else
      out.erase(key);
  return out;
}

// The result is never null: a folder or file that cannot be used gives a MemoryPrefStore, whose
// values last only as long as it does.
std::unique_ptr<PrefStore> OpenPrefStore(const std::string& dataDir) {
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (ec) {
    Log::Error("Data folder " + dataDir + " cannot be used (" + ec.message() +
               "); progress is kept in memory only for this run");
    return std::make_unique<MemoryPrefStore>();
  }
  if (auto store = SqlitePrefStore::Open((fs::path(dataDir) / "prefs.db").string())) return store;
  return std::make_unique<MemoryPrefStore>();
}

}  // namespace engine
