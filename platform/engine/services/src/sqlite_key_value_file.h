// sqlite_key_value_file.h: the SQLite file under the key-value store.
// Holds: SqliteKeyValueFile — leaves alone anything at its path (or its log's) that is
//        not a regular file; opens the file and checks it (a full integrity check, the
//        exact schema, and that it does not open read-only while it and its folder are
//        writable), reads every value (leaving out texts longer than kMaxValueBytes, one
//        log line each), sets a damaged file aside (set_aside.h) and starts a fresh one in
//        its place; writes a batch of changes as one transaction (the first write also
//        sets up the log and, in a new file, the table; a write that leaves most of the
//        file free compacts it); checkpoints. The file is kept in write-ahead-log mode
//        with synchronous=NORMAL: a commit is in the file system when it returns, so it
//        survives the game being killed, and it reaches the device itself at the next
//        checkpoint. Where the folder takes no new files the file keeps its rollback
//        journal and a full sync. Used by one thread at a time.
// Depends on: SQLite, stored_value.h, set_aside.h, the core log.
#pragma once
#include <string>
#include <vector>

#include "stored_value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace stage::detail {

class SqliteKeyValueFile {
 public:
  enum class Opened {
    Existing,    // a sound store (it may still refuse writes: a read-only file or folder)
    Fresh,       // an empty store: a new file, or one in place of a damaged file now set aside
    Unavailable  // the file cannot be used now and is left as it is (see lastError)
  };
  enum class Written {
    Done,
    Failed,  // nothing of the batch is on file; the file is closed, open it again to retry
    Damaged  // the same, and the file was found damaged and set aside: the next open is fresh
  };

  explicit SqliteKeyValueFile(std::string path);
  ~SqliteKeyValueFile();
  SqliteKeyValueFile(const SqliteKeyValueFile&) = delete;
  SqliteKeyValueFile& operator=(const SqliteKeyValueFile&) = delete;

  // Opens and checks the file and, given `values`, reads every value into it.
  Opened open(Values* values);
  bool isOpen() const { return db_ != nullptr; }
  // Every change in one transaction.
  Written write(const Changes& changes);
  // Copies the log into the database file and syncs it; false when that failed (the
  // values stay safe in the log).
  bool checkpoint();
  void close();
  const std::string& path() const { return path_; }
  // Why the last open or write failed, or what was wrong with the file.
  const std::string& lastError() const { return lastError_; }
  // The keys whose values the last open left out as longer than kMaxValueBytes; they are
  // still in the file until a write removes them.
  const std::vector<std::string>& oversizedKeys() const { return oversized_; }

 private:
  enum class Check { Sound, Empty, Damaged, Unavailable };
  Check openChecked(Values* values);
  Check connect(const std::string& target, int flags);
  Check inspect(Values* values);
  Check checkIntegrity();
  Check checkSchema();
  Check readValues(Values* values);
  bool readOnlyByDamage() const;
  int setUpForWriting();
  int prepareStatements();
  Check failed(int code);
  bool setAsideDamaged();
  int exec(const char* sql);
  int pragmaNumber(const char* sql);
  void compactIfMostlyFree();
  int change(const std::string& key, const std::optional<StoredValue>& value);

  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  bool readOnlyCopy_ = false;  // opened read-only on purpose: the file or folder takes no writes
  bool loggingChosen_ = false;  // the journal mode and sync are set for writing
  bool empty_ = false;          // no table yet: the first write makes it
  std::string lastError_;
  int lastErrorCode_ = 0;
  std::vector<std::string> oversized_;
};

}  // namespace stage::detail
