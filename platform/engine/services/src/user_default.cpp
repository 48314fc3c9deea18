// user_default.cpp: the shared key-value store over one SQLite file.
// Holds: UserDefault's typed reads and writes (conversions in stored_value.cpp), the write
//        observer, and the shared instance, created on first use from any thread.
// Depends on: stage/user_default.h, sqlite_key_value_file.h, stage/file_utils.h.
#include "stage/user_default.h"

#include <atomic>
#include <mutex>

#include "sqlite_key_value_file.h"
#include "stage/file_utils.h"

namespace stage {

struct UserDefault::File {
  explicit File(const std::string& path) : store(path) {}
  detail::SqliteKeyValueFile store;
  std::mutex observerMutex;
  WriteObserver observer;
};

namespace {

std::mutex instanceMutex;
std::atomic<UserDefault*> instance{nullptr};

}  // namespace

UserDefault::UserDefault(const std::string& databasePath) : file_(std::make_unique<File>(databasePath)) {}

UserDefault::~UserDefault() = default;

UserDefault* UserDefault::getInstance() {
  if (UserDefault* shared = instance.load(std::memory_order_acquire)) return shared;
  std::string path = FileUtils::getInstance()->getWritablePath() + "UserDefault.sqlite";
  std::lock_guard lock(instanceMutex);
  if (!instance.load()) instance.store(new UserDefault(path), std::memory_order_release);
  return instance.load();
}

void UserDefault::destroyInstance() {
  std::lock_guard lock(instanceMutex);
  delete instance.exchange(nullptr);
}

UserDefault* UserDefault::openAt(const std::string& databasePath) {
  std::lock_guard lock(instanceMutex);
  delete instance.exchange(nullptr);
  instance.store(new UserDefault(databasePath), std::memory_order_release);
  return instance.load();
}

bool UserDefault::getBoolForKey(const char* key, bool defaultValue) {
  return detail::readAsBool(file_->store.read(key)).value_or(defaultValue);
}

int UserDefault::getIntegerForKey(const char* key, int defaultValue) {
  return detail::readAsInt(file_->store.read(key)).value_or(defaultValue);
}

float UserDefault::getFloatForKey(const char* key, float defaultValue) {
  auto value = detail::readAsDouble(file_->store.read(key));
  return value ? static_cast<float>(*value) : defaultValue;
}

double UserDefault::getDoubleForKey(const char* key, double defaultValue) {
  return detail::readAsDouble(file_->store.read(key)).value_or(defaultValue);
}

std::string UserDefault::getStringForKey(const char* key, const std::string& defaultValue) {
  return detail::readAsString(file_->store.read(key)).value_or(defaultValue);
}

void UserDefault::setBoolForKey(const char* key, bool value) {
  written(key, file_->store.write(key, value ? 1LL : 0LL));
}

void UserDefault::setIntegerForKey(const char* key, int value) {
  written(key, file_->store.write(key, static_cast<long long>(value)));
}

void UserDefault::setFloatForKey(const char* key, float value) {
  written(key, file_->store.write(key, static_cast<double>(value)));
}

void UserDefault::setDoubleForKey(const char* key, double value) { written(key, file_->store.write(key, value)); }

void UserDefault::setStringForKey(const char* key, const std::string& value) {
  written(key, file_->store.write(key, value));
}

void UserDefault::setWriteObserver(WriteObserver observer) {
  std::lock_guard lock(file_->observerMutex);
  file_->observer = std::move(observer);
}

// The observer is copied under its lock and called outside it, so it may use the store.
void UserDefault::written(const char* key, bool stored) {
  if (!stored) return;
  WriteObserver observer;
  {
    std::lock_guard lock(file_->observerMutex);
    observer = file_->observer;
  }
  if (observer) observer(key);
}

bool UserDefault::hasKey(const char* key) { return file_->store.contains(key); }

void UserDefault::deleteValueForKey(const char* key) { file_->store.erase(key); }

const std::string& UserDefault::getPath() const { return file_->store.path(); }

}  // namespace stage
