#include "engine/PrefStore.h"

#include <sqlite3.h>

#include <chrono>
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

int MemoryPrefStore::GetInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

SqlitePrefStore::~SqlitePrefStore() {
  sqlite3_finalize(get_);
  sqlite3_finalize(set_);
  sqlite3_finalize(del_);
  sqlite3_close(db_);
}

bool SqlitePrefStore::Exec(const char* sql) const {
  return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::unique_ptr<SqlitePrefStore> SqlitePrefStore::TryOpen(const std::string& path) {
  std::unique_ptr<SqlitePrefStore> store(new SqlitePrefStore());
  if (sqlite3_open_v2(path.c_str(), &store->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK)
    return nullptr;
  sqlite3_busy_timeout(store->db_, 2000);
  // WAL with normal sync: a committed write is in the log file before the call returns, so it survives the
  // process being killed; only a power cut could lose the last writes.
  if (!store->Exec(kJournalMode) || !store->Exec("PRAGMA synchronous=NORMAL") ||
      !store->Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)"))
    return nullptr;
  sqlite3_stmt* check = nullptr;
  bool ok = sqlite3_prepare_v2(store->db_, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW &&
            std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
  sqlite3_finalize(check);
  if (!ok) return nullptr;
  if (sqlite3_prepare_v2(store->db_, "SELECT value FROM prefs WHERE key=?", -1, &store->get_, nullptr) !=
          SQLITE_OK ||
      sqlite3_prepare_v2(store->db_,
                         "INSERT INTO prefs(key,value) VALUES(?,?) "
                         "ON CONFLICT(key) DO UPDATE SET value=excluded.value",
                         -1, &store->set_, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(store->db_, "DELETE FROM prefs WHERE key=?", -1, &store->del_, nullptr) != SQLITE_OK)
    return nullptr;
  return store;
}

std::unique_ptr<SqlitePrefStore> SqlitePrefStore::Open(const std::string& path) {
  if (auto store = TryOpen(path)) return store;
  std::error_code ec;
  if (!fs::exists(path, ec)) return nullptr;
  // Never wipe what the player has: the unreadable file is kept beside the new one.
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::gmtime(&now));
  std::string aside = path + ".unreadable-" + stamp;
  for (int n = 1; fs::exists(aside, ec); ++n) aside = path + ".unreadable-" + stamp + "-" + std::to_string(n);
  fs::rename(path, aside, ec);
  if (ec) return nullptr;
  for (const char* suffix : {"-wal", "-shm"}) {
    std::error_code ignored;
    if (fs::exists(path + suffix, ignored)) fs::rename(path + suffix, aside + suffix, ignored);
  }
  Log::Error("Preference store " + path + " could not be read; kept it as " + aside +
             " and started a fresh store");
  return TryOpen(path);
}

int SqlitePrefStore::GetInt(const std::string& key, int fallback) const {
  sqlite3_reset(get_);
  sqlite3_bind_text(get_, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  int value = fallback;
  if (sqlite3_step(get_) == SQLITE_ROW) value = sqlite3_column_int(get_, 0);
  sqlite3_reset(get_);
  return value;
}

void SqlitePrefStore::SetInt(const std::string& key, int value) {
  sqlite3_reset(set_);
  sqlite3_bind_text(set_, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int(set_, 2, value);
  if (sqlite3_step(set_) != SQLITE_DONE)
    Log::Error("Preference store: writing " + key + " failed: " + sqlite3_errmsg(db_));
  sqlite3_reset(set_);
  Persist();
}

bool SqlitePrefStore::HasKey(const std::string& key) const {
  sqlite3_reset(get_);
  sqlite3_bind_text(get_, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  bool found = sqlite3_step(get_) == SQLITE_ROW;
  sqlite3_reset(get_);
  return found;
}

void SqlitePrefStore::DeleteKey(const std::string& key) {
  sqlite3_reset(del_);
  sqlite3_bind_text(del_, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_step(del_);
  sqlite3_reset(del_);
  Persist();
}

void SqlitePrefStore::DeleteAll() {
  if (!Exec("DELETE FROM prefs"))
    Log::Error(std::string("Preference store: clearing failed: ") + sqlite3_errmsg(db_));
  Persist();
}

std::map<std::string, int> SqlitePrefStore::All() const {
  std::map<std::string, int> out;
  sqlite3_stmt* all = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &all, nullptr) == SQLITE_OK)
    while (sqlite3_step(all) == SQLITE_ROW)
      out[reinterpret_cast<const char*>(sqlite3_column_text(all, 0))] = sqlite3_column_int(all, 1);
  sqlite3_finalize(all);
  return out;
}

std::unique_ptr<PrefStore> OpenPrefStore(const std::string& dataDir) {
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (ec) {
    Log::Error("Data folder " + dataDir + " cannot be used (" + ec.message() +
               "); progress is kept in memory only for this run");
    return std::make_unique<MemoryPrefStore>();
  }
  std::string path = (fs::path(dataDir) / "prefs.db").string();
  if (auto store = SqlitePrefStore::Open(path)) return store;
  Log::Error("Preference store " + path + " cannot be opened; progress is kept in memory only for this run");
  return std::make_unique<MemoryPrefStore>();
}

}  // namespace engine
