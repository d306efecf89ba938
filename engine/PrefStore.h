#pragma once
// The preference store of integers that keeps the player's progress.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PrefStore {
 public:
  virtual ~PrefStore() = default;
  /// The stored value, or `fallback` (0 unless given) when the key is absent.
  virtual std::int64_t GetInt(const std::string& key, std::int64_t fallback = 0) const = 0;
  /// Stored durably before it returns: a killed process keeps it.
  virtual void SetInt(const std::string& key, std::int64_t value) = 0;
  virtual bool HasKey(const std::string& key) const = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  virtual void DeleteAll() = 0;
  /// Every key and value, sorted by key.
  virtual std::map<std::string, std::int64_t> All() const = 0;
};

class MemoryPrefStore : public PrefStore {
 public:
  std::int64_t GetInt(const std::string& key, std::int64_t fallback = 0) const override;
  void SetInt(const std::string& key, std::int64_t value) override { values_[key] = value; }
  bool HasKey(const std::string& key) const override { return values_.count(key) > 0; }
  void DeleteKey(const std::string& key) override { values_.erase(key); }
  void DeleteAll() override { values_.clear(); }
  std::map<std::string, std::int64_t> All() const override { return values_; }

 private:
  std::map<std::string, std::int64_t> values_;
};

/// SQLite in write-ahead-log mode: a write is in the log when SetInt returns. Writes the file does not take
/// (a full disk, a read-only file) are kept in memory, said once in the log, and go to the file with the
/// next write it takes (the disk has room again).
class SqlitePrefStore : public PrefStore {
 public:
  struct OpenSettings {
    /// How long to wait for a lock another process holds.
    int busyTimeoutMs = 10000;
    /// The SQLite VFS to use; null for the default.
    const char* vfs = nullptr;
    /// Never write, create or move aside anything: a store that cannot be read gives null.
    bool readOnly = false;
  };

  ~SqlitePrefStore() override;
  /// Opens (or creates) the store file. Only a file SQLite reports as not a store or as corrupt is moved
  /// aside under a new name (one log line names both) for a fresh store. A store that can be read but not
  /// written opens read-only. Null, with nothing moved, when no store can be used there (for example locked).
  static std::unique_ptr<SqlitePrefStore> Open(const std::string& path) { return Open(path, OpenSettings{}); }
  static std::unique_ptr<SqlitePrefStore> Open(const std::string& path, const OpenSettings& settings);

  std::int64_t GetInt(const std::string& key, std::int64_t fallback = 0) const override;
  void SetInt(const std::string& key, std::int64_t value) override;
  bool HasKey(const std::string& key) const override;
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;
  std::map<std::string, std::int64_t> All() const override;

  /// False when the file was opened read-only: this run's writes stay in memory.
  bool Writable() const { return !readOnly_; }

 private:
  SqlitePrefStore() = default;
  /// The SQLite result of opening: SQLITE_OK with `out` set, or the code that stopped it.
  static int TryOpen(const std::string& path, const OpenSettings& settings, bool readOnly, bool immutable,
                     std::unique_ptr<SqlitePrefStore>& out);
  int Exec(const char* sql) const;
  std::optional<std::int64_t> Stored(const std::string& key) const;
  /// Notes a write the file did not take; the first one is said in the log.
  void KeepInMemory(const std::string& what);
  /// After a write the file took: the writes kept in memory, in one transaction.
  void WriteBackUnsaved();

  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* del_ = nullptr;
  bool readOnly_ = false;
  bool failureSaid_ = false;
  // Writes of this run the file did not take: a value, or no value for a deleted key.
  std::map<std::string, std::optional<std::int64_t>> unsaved_;
  bool clearedUnsaved_ = false;  // a DeleteAll the file did not take
};

/// The store of a data folder: "prefs.db" in it, or an in-memory store (with one log line) when the folder
/// cannot be used.
std::unique_ptr<PrefStore> OpenPrefStore(const std::string& dataDir);

}  // namespace engine
