// write_behind_store.h: the key-value store's values in memory, written behind to its file.
// Holds: WriteBehindStore — every value is read from the file at open and kept in memory
//        for the run; reads and writes touch only memory (one mutex, never the disk). A
//        worker thread writes the changes to the file (SqliteKeyValueFile): it waits
//        kGatherDelay after the first change so that a burst goes in one transaction,
//        writes the newest value of each changed key, and commits batches in the order the
//        changes were made, so the file always holds the values of one moment of the run.
//        A file that refuses a write is logged once and tried again when the next change
//        comes (at most once per kRetryPause), the batch kept meanwhile; a file found
//        damaged is set aside and the whole store written to a fresh one. flush() writes
//        everything set so far and checkpoints it into the file. A text longer than
//        kMaxValueBytes is not kept: setting one removes the key, and one found in the
//        file at open is removed from it by the worker.
// Depends on: sqlite_key_value_file.h, stored_value.h, <thread>, the core log.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "sqlite_key_value_file.h"
#include "stored_value.h"

namespace stage::detail {

class WriteBehindStore {
 public:
  static constexpr std::chrono::milliseconds kGatherDelay{20};
  static constexpr std::chrono::milliseconds kRetryPause{1000};

  // Opens the file and reads it on the calling thread, then starts the worker.
  explicit WriteBehindStore(std::string path);
  // Writes what is left, stops the worker and closes the file.
  ~WriteBehindStore();
  WriteBehindStore(const WriteBehindStore&) = delete;
  WriteBehindStore& operator=(const WriteBehindStore&) = delete;

  StoredValue get(std::string_view key) const;
  bool contains(std::string_view key) const;
  void set(std::string_view key, StoredValue value);
  void erase(std::string_view key);
  // Returns once everything set before the call has been written (or the file refused it)
  // and checkpointed into the database file.
  void flush();
  const std::string& path() const { return file_.path(); }

 private:
  using Clock = std::chrono::steady_clock;
  void changed(std::string_view key, std::optional<StoredValue> value);
  void work();
  bool persist(Changes& batch);
  Changes everything() const;
  void failedWith(const std::string& reason);
  void recovered();

  // The worker's own (the constructor's before it starts).
  SqliteKeyValueFile file_;
  bool failing_ = false;     // the last attempt failed; logged once
  bool uncheckpointed_ = false;

  // Shared, under mutex_.
  mutable std::mutex mutex_;
  std::condition_variable wake_, flushed_;
  Values values_;
  Changes pending_;
  Clock::time_point firstPendingAt_{};
  Clock::time_point retryAt_{};
  bool waitForChange_ = false;  // after a failure, the next change brings the next attempt
  uint64_t flushesAsked_ = 0, flushesDone_ = 0;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace stage::detail
