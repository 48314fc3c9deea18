// sqlite_key_value_file.cpp: the SQLite file behind the key-value store.
// Depends on: sqlite_key_value_file.h, SQLite, <filesystem>, the core log.
#include "sqlite_key_value_file.h"

#include <sqlite3.h>

#include <filesystem>
#include <system_error>

#include "stage/log.h"

namespace stage::detail {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
constexpr const char* kSelect = "SELECT value FROM kv WHERE key = ?1";
constexpr const char* kUpsert = "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)";
constexpr const char* kRemove = "DELETE FROM kv WHERE key = ?1";

bool isCorruption(int code) {
  int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

void bindValue(sqlite3_stmt* statement, int index, const StoredValue& value) {
  if (auto* integer = std::get_if<long long>(&value)) {
    sqlite3_bind_int64(statement, index, *integer);
  } else if (auto* real = std::get_if<double>(&value)) {
    sqlite3_bind_double(statement, index, *real);
  } else if (auto* text = std::get_if<std::string>(&value)) {
    sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
  } else {
    sqlite3_bind_null(statement, index);
  }
}

StoredValue columnValue(sqlite3_stmt* statement, int column) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: return static_cast<long long>(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT: return sqlite3_column_double(statement, column);
    case SQLITE_NULL: return std::monostate{};
    default: {  // text, or a blob read as its bytes
      auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
      int size = sqlite3_column_bytes(statement, column);
      return std::string(bytes ? bytes : "", bytes ? static_cast<size_t>(size) : 0);
    }
  }
}

// Another connection holds the file: it is sound, just not ours to use now.
bool isInUse(int code) {
  int primary = code & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

}  // namespace

SqliteKeyValueFile::SqliteKeyValueFile(std::string path) : path_(std::move(path)) {
  std::lock_guard lock(mutex_);
  openOrRecover();
}

SqliteKeyValueFile::~SqliteKeyValueFile() {
  std::lock_guard lock(mutex_);
  closeConnection();
}

bool SqliteKeyValueFile::openConnection(const std::string& target) {
  int code = sqlite3_open_v2(target.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
  auto fail = [&](int failure) {
    lastError_ = failure;
    closeConnection();
    return false;
  };
  if (code != SQLITE_OK) return fail(code);
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, 1000);
  // Rollback journal (the database stays one file at rest) and a full sync per commit.
  if ((code = sqlite3_exec(db_, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL", nullptr, nullptr,
                           nullptr)) != SQLITE_OK)
    return fail(code);

  sqlite3_stmt* check = nullptr;
  if ((code = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr)) != SQLITE_OK) return fail(code);
  code = sqlite3_step(check);
  bool healthy = code == SQLITE_ROW &&
                 std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
  sqlite3_finalize(check);
  if (!healthy) return fail(code == SQLITE_ROW ? SQLITE_CORRUPT : code);

  if ((code = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(code);
  for (auto [sql, statement] : {std::pair{kSelect, &select_}, {kUpsert, &upsert_}, {kRemove, &remove_}}) {
    if ((code = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr)) != SQLITE_OK)
      return fail(code);
  }
  return true;
}

void SqliteKeyValueFile::closeConnection() {
  for (sqlite3_stmt** statement : {&select_, &upsert_, &remove_}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

void SqliteKeyValueFile::openOrRecover() {
  onDisk_ = openConnection(path_);
  if (onDisk_) return;
  if (isInUse(lastError_)) {
    STAGE_ERROR("key-value store %s is in use elsewhere (%s); settings are kept in memory only", path_.c_str(),
                sqlite3_errstr(lastError_));
    openConnection(":memory:");
    return;
  }
  if (exists(path_)) {
    setAsideUnreadableFile();
    onDisk_ = openConnection(path_);
    if (onDisk_) return;
  }
  STAGE_ERROR("key-value store %s cannot be created (%s); settings are kept in memory only", path_.c_str(),
              sqlite3_errstr(lastError_));
  openConnection(":memory:");
}

void SqliteKeyValueFile::setAsideUnreadableFile() {
  std::string aside;
  for (int n = 1;; ++n) {
    aside = path_ + ".corrupt-" + std::to_string(n);
    if (!exists(aside) && !exists(aside + "-journal")) break;
  }
  std::error_code error;
  std::filesystem::rename(path_, aside, error);
  if (error) {
    STAGE_ERROR("key-value store %s is unreadable (%s) and could not be set aside: %s", path_.c_str(),
                sqlite3_errstr(lastError_), error.message().c_str());
    return;
  }
  // A journal left beside the bad file belongs to it, not to the new store.
  if (exists(path_ + "-journal")) std::filesystem::rename(path_ + "-journal", aside + "-journal", error);
  STAGE_WARN("key-value store %s is unreadable (%s); set aside as %s, starting empty", path_.c_str(),
             sqlite3_errstr(lastError_), aside.c_str());
}

void SqliteKeyValueFile::recoverAfter(int resultCode) {
  lastError_ = resultCode;
  closeConnection();
  if (path_ != ":memory:") setAsideUnreadableFile();
  openOrRecover();
}

SqliteKeyValueFile::Step SqliteKeyValueFile::run(sqlite3_stmt* statement) {
  int code = sqlite3_step(statement);
  if (code == SQLITE_ROW) return Step::Row;
  if (code == SQLITE_DONE) return Step::Done;
  lastError_ = code;
  return Step::Failed;
}

StoredValue SqliteKeyValueFile::read(const char* key) {
  std::lock_guard lock(mutex_);
  if (!key || !select_) return {};
  sqlite3_bind_text(select_, 1, key, -1, SQLITE_STATIC);
  Step step = run(select_);
  StoredValue value = step == Step::Row ? columnValue(select_, 0) : StoredValue{};
  sqlite3_reset(select_);
  sqlite3_clear_bindings(select_);
  if (step == Step::Failed) {
    STAGE_ERROR("key-value store: reading \"%s\" failed: %s", key, sqlite3_errstr(lastError_));
    if (isCorruption(lastError_)) recoverAfter(lastError_);
  }
  return value;
}

bool SqliteKeyValueFile::write(const char* key, const StoredValue& value) {
  std::lock_guard lock(mutex_);
  if (!key) return false;
  for (int attempt = 0; attempt < 2 && upsert_; ++attempt) {
    sqlite3_bind_text(upsert_, 1, key, -1, SQLITE_STATIC);
    bindValue(upsert_, 2, value);
    Step step = run(upsert_);
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    if (step != Step::Failed) return true;
    STAGE_ERROR("key-value store: writing \"%s\" failed: %s", key, sqlite3_errstr(lastError_));
    if (!isCorruption(lastError_)) return false;
    recoverAfter(lastError_);  // then write again into the fresh store
  }
  return false;
}

bool SqliteKeyValueFile::contains(const char* key) {
  return !std::holds_alternative<std::monostate>(read(key));
}

void SqliteKeyValueFile::erase(const char* key) {
  std::lock_guard lock(mutex_);
  if (!key || !remove_) return;
  sqlite3_bind_text(remove_, 1, key, -1, SQLITE_STATIC);
  Step step = run(remove_);
  sqlite3_reset(remove_);
  sqlite3_clear_bindings(remove_);
  if (step == Step::Failed) {
    STAGE_ERROR("key-value store: deleting \"%s\" failed: %s", key, sqlite3_errstr(lastError_));
    if (isCorruption(lastError_)) recoverAfter(lastError_);
  }
}

}  // namespace stage::detail
