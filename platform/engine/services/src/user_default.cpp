// user_default.cpp: the shared key-value store.
// Holds: UserDefault's typed reads and writes over the write-behind store (conversions in
//        stored_value.cpp), the write observer, and the shared instance, created on first
//        use from any thread.
//        In the web edition the store behind it is the browser's (web/browser_store.h).
// Depends on: stage/user_default.h, write_behind_store.h (or browser_store.h),
//        stage/file_utils.h.
#include "stage/user_default.h"

#include <atomic>
#include <mutex>

#include "stage/file_utils.h"
#ifdef __EMSCRIPTEN__
#include "web/browser_store.h"
#else
#include "write_behind_store.h"
#endif

namespace stage {

#ifdef __EMSCRIPTEN__
using Store = detail::BrowserStore;
#else
using Store = detail::WriteBehindStore;
#endif

// Compared at compile time, so raising the gather delay to half of kDurableWithin or more stops
// the build.
static_assert(Store::kGatherDelay < UserDefault::kDurableWithin / 2,
              "a burst is gathered well within the promised delay");
static_assert(detail::kMaxValueBytes == UserDefault::kMaxValueBytes, "one bound for the values");

// The observer has a mutex of its own, so replacing or copying it does not involve the store's
// locking.
struct UserDefault::File {
  explicit File(const std::string& path) : store(path) {}
  Store store;
  std::mutex observerMutex;
  WriteObserver observer;
};

namespace {

// Held while the shared instance is created, replaced, destroyed or flushed; the atomic pointer
// lets getInstance skip it once an instance exists.
std::mutex instanceMutex;
std::atomic<UserDefault*> instance{nullptr};

// A null key gives the empty value, which no readAs function can convert, so each getter then
// returns its default.
detail::StoredValue valueOf(const Store& store, const char* key) {
  return key ? store.get(key) : detail::StoredValue{};
}

}  // namespace

UserDefault::UserDefault(const std::string& databasePath) : file_(std::make_unique<File>(databasePath)) {}

// Defined here because unique_ptr needs the complete File type to delete it.
UserDefault::~UserDefault() = default;

UserDefault* UserDefault::getInstance() {
  // The acquire load pairs with the release stores below, so a thread that sees the pointer also
  // sees a fully built object.
  if (UserDefault* shared = instance.load(std::memory_order_acquire)) return shared;
  std::string path = FileUtils::getInstance()->getWritablePath() + "UserDefault.sqlite";
  std::lock_guard lock(instanceMutex);
  // Checked again under the lock, since two threads may both have found no instance above; the
  // second then returns the first one's.
  if (!instance.load()) instance.store(new UserDefault(path), std::memory_order_release);
  return instance.load();
}

// Pointers handed out earlier dangle after this. The pointer is cleared before the delete, so a
// getInstance call meanwhile waits for the lock and then builds a new instance at the default
// path.
void UserDefault::destroyInstance() {
  std::lock_guard lock(instanceMutex);
  delete instance.exchange(nullptr);
}

UserDefault* UserDefault::openAt(const std::string& databasePath) {
  std::lock_guard lock(instanceMutex);
  delete instance.exchange(nullptr);  // written through and closed before the next opens
  instance.store(new UserDefault(databasePath), std::memory_order_release);
  return instance.load();
}

// Does nothing without an instance and does not create one. Holding the lock throughout keeps
// destroyInstance and openAt from deleting the store in the middle of the flush.
void UserDefault::flushInstance() {
  std::lock_guard lock(instanceMutex);
  if (UserDefault* shared = instance.load()) shared->file_->store.flush();
}

bool UserDefault::getBoolForKey(const char* key, bool defaultValue) {
  return detail::readAsBool(valueOf(file_->store, key)).value_or(defaultValue);
}

int UserDefault::getIntegerForKey(const char* key, int defaultValue) {
  return detail::readAsInt(valueOf(file_->store, key)).value_or(defaultValue);
}

float UserDefault::getFloatForKey(const char* key, float defaultValue) {
  auto value = detail::readAsDouble(valueOf(file_->store, key));
  // A value written by setFloatForKey comes back unchanged, because a double holds every float
  // exactly.
  return value ? static_cast<float>(*value) : defaultValue;
}

double UserDefault::getDoubleForKey(const char* key, double defaultValue) {
  return detail::readAsDouble(valueOf(file_->store, key)).value_or(defaultValue);
}

std::string UserDefault::getStringForKey(const char* key, const std::string& defaultValue) {
  return detail::readAsString(valueOf(file_->store, key)).value_or(defaultValue);
}

void UserDefault::setBoolForKey(const char* key, bool value) {
  if (!key) return;
  // Kept as an integer, so true also reads back as 1 through getIntegerForKey and as "1" through
  // getStringForKey.
  file_->store.set(key, value ? 1LL : 0LL);
  written(key);
}

void UserDefault::setIntegerForKey(const char* key, int value) {
  if (!key) return;
  file_->store.set(key, static_cast<long long>(value));
  written(key);
}

void UserDefault::setFloatForKey(const char* key, float value) {
  if (!key) return;
  file_->store.set(key, static_cast<double>(value));
  written(key);
}

void UserDefault::setDoubleForKey(const char* key, double value) {
  if (!key) return;
  file_->store.set(key, value);
  written(key);
}

void UserDefault::setStringForKey(const char* key, const std::string& value) {
  if (!key) return;
  // WriteBehindStore answers a text over kMaxValueBytes by removing the key, so the old value is
  // gone too; the observer is called either way.
  file_->store.set(key, value);
  written(key);
}

// An empty observer turns the calls off. A write on another thread that has already copied the old
// observer may still call it after this returns.
void UserDefault::setWriteObserver(WriteObserver observer) {
  std::lock_guard lock(file_->observerMutex);
  file_->observer = std::move(observer);
}

// The observer is copied under its lock and called outside it, so it may use the store.
void UserDefault::written(const char* key) {
  // Runs on the writing thread after the store has changed and before the setter returns, so a
  // slow observer delays that caller.
  WriteObserver observer;
  {
    std::lock_guard lock(file_->observerMutex);
    observer = file_->observer;
  }
  if (observer) observer(key);
}

bool UserDefault::hasKey(const char* key) { return key && file_->store.contains(key); }

// Unlike the setters, a deletion does not call the write observer.
void UserDefault::deleteValueForKey(const char* key) {
  if (key) file_->store.erase(key);
}

const std::string& UserDefault::getPath() const { return file_->store.path(); }

}  // namespace stage
