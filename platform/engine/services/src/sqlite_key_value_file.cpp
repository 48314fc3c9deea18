// sqlite_key_value_file.cpp: the SQLite file behind the key-value store.
// Depends on: sqlite_key_value_file.h, set_aside.h, SQLite, <filesystem>, unistd (access),
//        sys/stat, the core log.
#include "sqlite_key_value_file.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "set_aside.h"
#include "stage/log.h"

namespace stage::detail {
namespace {

// The one table, as SQLite keeps its text in the schema (files of earlier versions of the
// game were made with "CREATE TABLE IF NOT EXISTS", which SQLite stores the same way).
constexpr const char* kTable = "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
constexpr const char* kUpsert = "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)";
constexpr const char* kRemove = "DELETE FROM kv WHERE key = ?1";
constexpr int kBusyMilliseconds = 1000;  // another program holding the file, briefly
// A write that leaves at least this many pages free, and more than half of the file, is
// followed by a compaction, so the space of a removed large value goes back to the disk.
constexpr long long kCompactFreePages = 64;
// The names SQLite opens beside the store file.
constexpr const char* kFileAndCompanions[] = {"", "-wal", "-shm", "-journal"};

bool isDamage(int code) {
  int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string text(sqlite3_stmt* statement, int column) {
  auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return bytes ? std::string(bytes, size_t(sqlite3_column_bytes(statement, column))) : std::string();
}

StoredValue columnValue(sqlite3_stmt* statement, int column) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: return static_cast<long long>(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT: return sqlite3_column_double(statement, column);
    case SQLITE_NULL: return std::monostate{};
    case SQLITE_TEXT: return text(statement, column);
    default: {  // a blob, read as its bytes
      auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
      return bytes ? std::string(bytes, size_t(sqlite3_column_bytes(statement, column))) : std::string();
    }
  }
}

void bindValue(sqlite3_stmt* statement, int index, const StoredValue& value) {
  if (auto* integer = std::get_if<long long>(&value)) {
    sqlite3_bind_int64(statement, index, *integer);
  } else if (auto* real = std::get_if<double>(&value)) {
    sqlite3_bind_double(statement, index, *real);
  } else if (auto* words = std::get_if<std::string>(&value)) {
    sqlite3_bind_text(statement, index, words->data(), int(words->size()), SQLITE_STATIC);
  } else {
    sqlite3_bind_null(statement, index);
  }
}

int runOnce(sqlite3_stmt* statement) {
  int code = sqlite3_step(statement);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return code == SQLITE_DONE ? SQLITE_OK : code;
}

// Another connection holds the file: sound, just not ours to use now.
bool isInUse(int code) {
  int primary = code & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool writable(const std::string& path) { return ::access(path.c_str(), W_OK) == 0; }

std::string folderOf(const std::string& path) {
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  return parent.empty() ? "." : parent.string();
}

bool exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

const char* kindOf(mode_t mode) {
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISDIR(mode)) return "a folder";
  return "not a file";
}

// Why the store file or one of its companions may not be opened: "" when each is a
// regular file or missing. Symbolic links are followed, so a link to a FIFO counts as
// one. Opening a FIFO would wait for a writer that never comes.
std::string notRegular(const std::string& path) {
  for (const char* companion : kFileAndCompanions) {
    std::string name = path + companion;
    struct stat info {};
    if (::stat(name.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
      struct stat link {};
      bool linked = ::lstat(name.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
      return name + " is " + (linked ? "a symbolic link to " : "") + kindOf(info.st_mode) +
             ", not a regular file; it is left alone";
    }
  }
  return "";
}

bool hasLog(const std::string& path) {
  std::error_code error;
  auto size = std::filesystem::file_size(path + "-wal", error);
  return !error && size > 0;
}

// A URI naming the file read-only; without a log beside it nothing can change it, so
// SQLite need not make the shared index it otherwise wants next to the file.
std::string readOnlyUri(const std::string& path) {
  std::string uri = "file:";
  for (char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
      uri += escaped;
    } else {
      uri += c;
    }
  }
  return uri + (hasLog(path) ? "?mode=ro" : "?mode=ro&immutable=1");
}

}  // namespace

SqliteKeyValueFile::SqliteKeyValueFile(std::string path) : path_(std::move(path)) {}

SqliteKeyValueFile::~SqliteKeyValueFile() { close(); }

SqliteKeyValueFile::Opened SqliteKeyValueFile::open(Values* values) {
  close();
  Check check = openChecked(values);
  if (check == Check::Damaged) {
    close();
    if (values) values->clear();
    if (!setAsideDamaged()) return Opened::Unavailable;
    check = openChecked(nullptr);
    if (check == Check::Damaged) check = Check::Unavailable;  // not even a new file passes: leave it
  }
  if (check == Check::Unavailable) {
    close();
    return Opened::Unavailable;
  }
  return check == Check::Empty ? Opened::Fresh : Opened::Existing;
}

// A file or folder that refuses writes, or a disk too full for the log's index, is read
// through a read-only connection: the values are there for the run, and no log or index
// is left beside the file with its refusing permissions.
SqliteKeyValueFile::Check SqliteKeyValueFile::openChecked(Values* values) {
  oversized_.clear();
  if (std::string why = notRegular(path_); !why.empty()) {
    lastError_ = why;
    lastErrorCode_ = SQLITE_CANTOPEN;
    return Check::Unavailable;
  }
  bool refusing = exists(path_) && !(writable(path_) && writable(folderOf(path_)));
  Check check = Check::Unavailable;
  if (refusing) {
    lastError_ = "the file or its folder is read-only";
    lastErrorCode_ = SQLITE_READONLY;
  } else {
    check = connect(path_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (check == Check::Sound) check = inspect(values);
  }
  if (check == Check::Unavailable && exists(path_) && !isInUse(lastErrorCode_)) {
    std::string why = lastError_;
    close();
    readOnlyCopy_ = true;
    check = connect(readOnlyUri(path_), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    if (check == Check::Sound) check = inspect(values);
    if (check == Check::Unavailable && !why.empty()) lastError_ = why;
  }
  empty_ = check == Check::Empty;
  return check;
}

SqliteKeyValueFile::Check SqliteKeyValueFile::connect(const std::string& target, int flags) {
  int code = sqlite3_open_v2(target.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  if (code != SQLITE_OK) return failed(code);
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyMilliseconds);
  return Check::Sound;
}

SqliteKeyValueFile::Check SqliteKeyValueFile::inspect(Values* values) {
  Check check = checkIntegrity();
  if (check == Check::Sound) check = checkSchema();
  if (check == Check::Sound && values) check = readValues(values);
  if ((check == Check::Sound || check == Check::Empty) && readOnlyByDamage()) {
    lastError_ = "it opens read-only although it and its folder are writable";
    return Check::Damaged;
  }
  return check;
}

// The full check: it also finds rows out of key order, which the quick check does not.
SqliteKeyValueFile::Check SqliteKeyValueFile::checkIntegrity() {
  sqlite3_stmt* check = nullptr;
  int code = sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &check, nullptr);
  if (code != SQLITE_OK) return failed(code);
  std::string first;
  int rows = 0;
  while ((code = sqlite3_step(check)) == SQLITE_ROW) {
    if (rows++ == 0) first = text(check, 0);
  }
  sqlite3_finalize(check);
  if (code != SQLITE_DONE) return failed(code);
  if (rows == 1 && first == "ok") return Check::Sound;
  lastError_ = "integrity check: " + first;
  return Check::Damaged;
}

// Exactly the one table and nothing else: no other tables, indexes, views or triggers.
SqliteKeyValueFile::Check SqliteKeyValueFile::checkSchema() {
  sqlite3_stmt* schema = nullptr;
  int code = sqlite3_prepare_v2(db_, "SELECT type, name, tbl_name, sql FROM sqlite_master", -1, &schema, nullptr);
  if (code != SQLITE_OK) return failed(code);
  int rows = 0;
  std::string unexpected;
  while ((code = sqlite3_step(schema)) == SQLITE_ROW) {
    ++rows;
    bool ours = text(schema, 0) == "table" && text(schema, 1) == "kv" && text(schema, 2) == "kv" &&
                text(schema, 3) == kTable;
    if (!ours && unexpected.empty()) unexpected = text(schema, 0) + " " + text(schema, 1) + ": " + text(schema, 3);
  }
  sqlite3_finalize(schema);
  if (code != SQLITE_DONE) return failed(code);
  if (rows == 0) return Check::Empty;
  if (rows == 1 && unexpected.empty()) return Check::Sound;
  lastError_ = "another schema (" + (unexpected.empty() ? std::string("more than one object") : unexpected) + ")";
  return Check::Damaged;
}

// A text or blob longer than kMaxValueBytes is left out (and remembered, so a write can
// remove it): it reads as absent and the run keeps no copy of it. SQLite itself reads it
// once here, as it gives the length of a text only with the text.
SqliteKeyValueFile::Check SqliteKeyValueFile::readValues(Values* values) {
  sqlite3_stmt* all = nullptr;
  int code = sqlite3_prepare_v2(db_, "SELECT key, value FROM kv", -1, &all, nullptr);
  if (code != SQLITE_OK) return failed(code);
  values->clear();
  while ((code = sqlite3_step(all)) == SQLITE_ROW) {
    int type = sqlite3_column_type(all, 1);
    size_t bytes = type == SQLITE_TEXT || type == SQLITE_BLOB ? size_t(sqlite3_column_bytes(all, 1)) : 0;
    if (bytes <= kMaxValueBytes) {
      (*values)[text(all, 0)] = columnValue(all, 1);
      continue;
    }
    oversized_.push_back(text(all, 0));
    STAGE_WARN("key-value store %s: \"%s\" holds %zu bytes, more than the %zu a value may have; it reads as absent "
               "and is removed from the file",
               path_.c_str(), oversized_.back().c_str(), bytes, kMaxValueBytes);
  }
  sqlite3_finalize(all);
  if (code != SQLITE_DONE) {
    values->clear();
    oversized_.clear();
    return failed(code);
  }
  return Check::Sound;
}

// SQLite opens a file read-only when the file system says so, and also when the file's
// header asks for a newer format than it writes: the second, on a file and folder that
// take writes, is a damaged header.
bool SqliteKeyValueFile::readOnlyByDamage() const {
  return !readOnlyCopy_ && sqlite3_db_readonly(db_, "main") == 1 && writable(path_) && writable(folderOf(path_));
}

// The write side is set up by the first write, on the writer's thread: switching to the
// log and making the table cost syncs that the opening thread should not wait for.
int SqliteKeyValueFile::setUpForWriting() {
  if (readOnlyCopy_) return SQLITE_READONLY;
  if (!loggingChosen_) {
    // Where the log cannot be made (no new files in the folder) the rollback journal stays.
    sqlite3_stmt* mode = nullptr;
    bool logged = false;
    if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &mode, nullptr) == SQLITE_OK &&
        sqlite3_step(mode) == SQLITE_ROW)
      logged = text(mode, 0) == "wal";
    sqlite3_finalize(mode);
    exec(logged ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL");
    loggingChosen_ = true;
  }
  return SQLITE_OK;
}

int SqliteKeyValueFile::prepareStatements() {
  for (auto [sql, statement] : {std::pair{kUpsert, &upsert_}, {kRemove, &remove_}}) {
    if (*statement) continue;
    if (int code = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr); code != SQLITE_OK)
      return code;
  }
  return SQLITE_OK;
}

SqliteKeyValueFile::Check SqliteKeyValueFile::failed(int code) {
  lastErrorCode_ = code;
  lastError_ = sqlite3_errstr(code);
  if (db_ && sqlite3_errcode(db_) == code) {
    std::string detail = sqlite3_errmsg(db_);
    if (detail != lastError_) lastError_ += ": " + detail;
  }
  return isDamage(code) ? Check::Damaged : Check::Unavailable;
}

bool SqliteKeyValueFile::setAsideDamaged() {
  std::string why = lastError_, error;
  std::string aside = setAside(path_, &error);
  if (aside.empty()) {
    lastError_ = why + "; it could not be set aside: " + error;
    return false;
  }
  STAGE_WARN("key-value store %s is damaged (%s); set aside as %s, starting empty", path_.c_str(), why.c_str(),
             aside.c_str());
  return true;
}

int SqliteKeyValueFile::exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

// The number a pragma answers with, or -1.
int SqliteKeyValueFile::pragmaNumber(const char* sql) {
  sqlite3_stmt* pragma = nullptr;
  int number = -1;
  if (sqlite3_prepare_v2(db_, sql, -1, &pragma, nullptr) == SQLITE_OK && sqlite3_step(pragma) == SQLITE_ROW)
    number = sqlite3_column_int(pragma, 0);
  sqlite3_finalize(pragma);
  return number;
}

// Rebuilds the file from its live values when most of it is free pages (what a removed
// large value leaves), and copies the result into the file at once, so it shrinks now.
// A compaction that fails (no room for its copy) leaves the file as it was.
void SqliteKeyValueFile::compactIfMostlyFree() {
  long long free = pragmaNumber("PRAGMA freelist_count");
  if (free < kCompactFreePages || free * 2 <= pragmaNumber("PRAGMA page_count")) return;
  if (exec("VACUUM") == SQLITE_OK) sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

int SqliteKeyValueFile::change(const std::string& key, const std::optional<StoredValue>& value) {
  sqlite3_stmt* statement = value ? upsert_ : remove_;
  sqlite3_bind_text(statement, 1, key.data(), int(key.size()), SQLITE_STATIC);
  if (value) bindValue(statement, 2, *value);
  return runOnce(statement);
}

SqliteKeyValueFile::Written SqliteKeyValueFile::write(const Changes& changes) {
  if (!db_) {
    lastError_ = "not open";
    return Written::Failed;
  }
  int code = setUpForWriting();
  if (code == SQLITE_OK) code = exec("BEGIN IMMEDIATE");
  if (code == SQLITE_OK && empty_) code = exec(kTable);  // a new store's table goes in with its first values
  if (code == SQLITE_OK) code = prepareStatements();
  for (auto it = changes.begin(); code == SQLITE_OK && it != changes.end(); ++it) code = change(it->first, it->second);
  if (code == SQLITE_OK) code = exec("COMMIT");
  if (code == SQLITE_OK) {
    empty_ = false;
    compactIfMostlyFree();
    return Written::Done;
  }
  bool damaged = failed(code) == Check::Damaged;
  if (!sqlite3_get_autocommit(db_)) exec("ROLLBACK");
  close();
  return damaged && setAsideDamaged() ? Written::Damaged : Written::Failed;
}

bool SqliteKeyValueFile::checkpoint() {
  if (!db_ || readOnlyCopy_) return false;
  if (!loggingChosen_) return true;  // nothing written since the file was opened
  int code = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (code != SQLITE_OK) failed(code);
  return code == SQLITE_OK;
}

void SqliteKeyValueFile::close() {
  for (sqlite3_stmt** statement : {&upsert_, &remove_}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
  readOnlyCopy_ = false;
  loggingChosen_ = false;
  empty_ = false;
}

}  // namespace stage::detail
