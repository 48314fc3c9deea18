// write_behind_store.cpp: memory for the game's threads, the file for the worker (see
// write_behind_store.h).
// Depends on: write_behind_store.h, the core log.
#include "write_behind_store.h"

#include <algorithm>

#include "stage/log.h"

namespace stage::detail {

WriteBehindStore::WriteBehindStore(std::string path) : file_(std::move(path)) {
  if (file_.open(&values_) == SqliteKeyValueFile::Opened::Unavailable) {
    failing_ = true;
    STAGE_ERROR("key-value store %s cannot be written (%s); settings are kept in memory and written when it takes them",
                file_.path().c_str(), file_.lastError().c_str());
  }
  // Values too long to keep were left out of memory; the worker removes them from the file.
  for (const std::string& key : file_.oversizedKeys()) pending_.emplace(key, std::nullopt);
  if (!pending_.empty()) firstPendingAt_ = Clock::now();
  worker_ = std::thread([this] { work(); });
}

WriteBehindStore::~WriteBehindStore() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  worker_.join();
  file_.close();
}

StoredValue WriteBehindStore::get(std::string_view key) const {
  std::lock_guard lock(mutex_);
  auto found = values_.find(key);
  return found == values_.end() ? StoredValue{} : found->second;
}

bool WriteBehindStore::contains(std::string_view key) const {
  std::lock_guard lock(mutex_);
  return values_.find(key) != values_.end();
}

void WriteBehindStore::set(std::string_view key, StoredValue value) {
  if (isOversized(value)) {
    STAGE_WARN("key-value store %s: \"%.*s\" not stored, %zu bytes are more than the %zu a value may have; it reads as absent",
               file_.path().c_str(), int(key.size()), key.data(), std::get<std::string>(value).size(), kMaxValueBytes);
    return changed(key, std::nullopt);
  }
  changed(key, std::move(value));
}

void WriteBehindStore::erase(std::string_view key) { changed(key, std::nullopt); }

// Memory and the pending batch change under one lock, so the batch is always the
// difference between the file and one moment of memory.
void WriteBehindStore::changed(std::string_view key, std::optional<StoredValue> value) {
  bool wakeWorker = false;
  {
    std::lock_guard lock(mutex_);
    applyChange(values_, key, value);
    wakeWorker = pending_.empty() || waitForChange_;
    if (pending_.empty()) firstPendingAt_ = Clock::now();
    waitForChange_ = false;
    auto queued = pending_.find(key);
    if (queued != pending_.end()) {
      queued->second = std::move(value);
    } else {
      pending_.emplace(std::string(key), std::move(value));
    }
  }
  if (wakeWorker) wake_.notify_one();
}

void WriteBehindStore::flush() {
  std::unique_lock lock(mutex_);
  uint64_t ticket = ++flushesAsked_;
  wake_.notify_one();
  flushed_.wait(lock, [&] { return flushesDone_ >= ticket; });
}

// One round: wait for a change (or a flush, or the end), let a burst gather, take the
// batch, write it without the lock; a batch that failed goes back under newer changes.
void WriteBehindStore::work() {
  std::unique_lock lock(mutex_);
  auto urgent = [&] { return stopping_ || flushesAsked_ > flushesDone_; };
  for (;;) {
    wake_.wait(lock, [&] { return urgent() || (!pending_.empty() && !waitForChange_); });
    if (!urgent()) wake_.wait_until(lock, std::max(firstPendingAt_ + kGatherDelay, retryAt_), urgent);
    uint64_t serving = flushesAsked_;
    bool stop = stopping_;
    Changes batch;
    batch.swap(pending_);
    lock.unlock();

    bool written = batch.empty() || persist(batch);
    if (written && serving > flushesDone_ && uncheckpointed_) uncheckpointed_ = !file_.checkpoint();

    lock.lock();
    if (!written) {
      for (auto& [key, value] : batch) pending_.try_emplace(key, std::move(value));  // newer changes win
      waitForChange_ = true;
      retryAt_ = Clock::now() + kRetryPause;
    }
    flushesDone_ = serving;
    flushed_.notify_all();
    if (stop) return;
  }
}

// Writes the batch; a file opened fresh in the run (new, or in place of a damaged one)
// gets the whole store instead.
bool WriteBehindStore::persist(Changes& batch) {
  for (int round = 0; round < 2; ++round) {
    if (!file_.isOpen()) {
      SqliteKeyValueFile::Opened opened = file_.open(nullptr);
      if (opened == SqliteKeyValueFile::Opened::Unavailable) break;
      if (opened == SqliteKeyValueFile::Opened::Fresh) batch = everything();
    }
    SqliteKeyValueFile::Written written = file_.write(batch);
    if (written == SqliteKeyValueFile::Written::Done) {
      uncheckpointed_ = true;
      recovered();
      return true;
    }
    if (written == SqliteKeyValueFile::Written::Failed) break;
  }
  failedWith(file_.lastError());
  return false;
}

Changes WriteBehindStore::everything() const {
  std::lock_guard lock(mutex_);
  Changes all;
  for (const auto& [key, value] : values_) all.emplace(key, value);
  return all;
}

void WriteBehindStore::failedWith(const std::string& reason) {
  if (failing_) return;
  failing_ = true;
  STAGE_ERROR("key-value store %s cannot be written (%s); settings are kept in memory and written when it takes them",
              file_.path().c_str(), reason.c_str());
}

void WriteBehindStore::recovered() {
  if (!failing_) return;
  failing_ = false;
  STAGE_LOG("key-value store %s is written again", file_.path().c_str());
}

}  // namespace stage::detail
