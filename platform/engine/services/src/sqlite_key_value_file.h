// sqlite_key_value_file.h: one SQLite file holding key/value pairs.
// Holds: SqliteKeyValueFile — opens (or creates) the file, checks it, sets aside a corrupt
//        or unreadable one as "<file>.corrupt-<n>" and starts empty; reads, writes and
//        deletes through prepared statements; every write is its own synchronous commit.
//        One connection behind one mutex, so any thread may call it.
// Depends on: SQLite, stored_value.h, the core log.
#pragma once
#include <mutex>
#include <string>

#include "stored_value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace stage::detail {

class SqliteKeyValueFile {
 public:
  explicit SqliteKeyValueFile(std::string path);
  ~SqliteKeyValueFile();
  SqliteKeyValueFile(const SqliteKeyValueFile&) = delete;
  SqliteKeyValueFile& operator=(const SqliteKeyValueFile&) = delete;

  StoredValue read(const char* key);
  // False when the value could not be stored (the failure is logged).
  bool write(const char* key, const StoredValue& value);
  bool contains(const char* key);
  void erase(const char* key);
  const std::string& path() const { return path_; }
  // False when even an empty file could not be made and the values live in memory only.
  bool isOnDisk() const { return onDisk_; }

 private:
  enum class Step { Done, Row, Failed };
  bool openConnection(const std::string& target);
  void closeConnection();
  void openOrRecover();
  void setAsideUnreadableFile();
  void recoverAfter(int resultCode);
  Step run(sqlite3_stmt* statement);

  std::string path_;
  std::mutex mutex_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  bool onDisk_ = false;
  int lastError_ = 0;
};

}  // namespace stage::detail
