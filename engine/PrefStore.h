#pragma once
// The preference store of integers that keeps the player's progress.
#include <map>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PrefStore {
 public:
  virtual ~PrefStore() = default;
  /// The stored value, or `fallback` (0 unless given) when the key is absent.
  virtual int GetInt(const std::string& key, int fallback = 0) const = 0;
  /// Stored durably before it returns: a killed process keeps it.
  virtual void SetInt(const std::string& key, int value) = 0;
  virtual bool HasKey(const std::string& key) const = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  virtual void DeleteAll() = 0;
  /// Every key and value, sorted by key.
  virtual std::map<std::string, int> All() const = 0;
};

class MemoryPrefStore : public PrefStore {
 public:
  int GetInt(const std::string& key, int fallback = 0) const override;
  void SetInt(const std::string& key, int value) override { values_[key] = value; }
  bool HasKey(const std::string& key) const override { return values_.count(key) > 0; }
  void DeleteKey(const std::string& key) override { values_.erase(key); }
  void DeleteAll() override { values_.clear(); }
  std::map<std::string, int> All() const override { return values_; }

 private:
  std::map<std::string, int> values_;
};

/// SQLite in write-ahead-log mode: a write is in the log when SetInt returns.
class SqlitePrefStore : public PrefStore {
 public:
  ~SqlitePrefStore() override;
  /// Opens (or creates) the store file. A file that cannot be read as a store is moved aside under a new
  /// name, with one log line naming both, and a fresh store starts. Null when no store can be made there.
  static std::unique_ptr<SqlitePrefStore> Open(const std::string& path);

  int GetInt(const std::string& key, int fallback = 0) const override;
  void SetInt(const std::string& key, int value) override;
  bool HasKey(const std::string& key) const override;
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;
  std::map<std::string, int> All() const override;

 private:
  SqlitePrefStore() = default;
  static std::unique_ptr<SqlitePrefStore> TryOpen(const std::string& path);
  bool Exec(const char* sql) const;

  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* del_ = nullptr;
};

/// The store of a data folder: "prefs.db" in it, or an in-memory store (with one log line) when the folder
/// cannot be used.
std::unique_ptr<PrefStore> OpenPrefStore(const std::string& dataDir);

}  // namespace engine
