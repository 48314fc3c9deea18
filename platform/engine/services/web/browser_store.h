// browser_store.h: the web edition's store behind UserDefault, with the interface of the
//        desktop's write-behind store.
// Holds: BrowserStore — every value in memory for the page's life; reads and writes touch
//        only memory. The player's store (browser_storage.h) is read from local storage
//        when it opens and written behind to it: kGatherDelay after the first change a
//        timer of the page writes the newest value of each changed key (each key its own
//        item, prefix + key, holding storedText of its value, so a test can read it); flush() writes at once (the host calls
//        it when the page is hidden or left). Local storage that refuses a write (full,
//        disabled) is logged once; the changes are kept and tried again with the next
//        change (at most once per kRetryPause) or flush, and one line says when it takes
//        them again. The items are read one at a time: one whose key or value holds a NUL
//        or a lone surrogate is left out and removed with one line, and hides no other; a
//        value on file that cannot be read is skipped with one line. A text longer than
//        kMaxValueBytes, or that is not UTF-8 or holds a NUL, is never stored (setting one
//        removes the key, so it reads as absent); one too long found in local storage
//        reads as absent and is removed.
// Depends on: stored_value.h, the core log, emscripten (local storage, timers).
#pragma once
#include <chrono>
#include <string>
#include <string_view>

#include "../src/stored_value.h"

namespace stage::detail {

class BrowserStore {
 public:
  static constexpr std::chrono::milliseconds kGatherDelay{20};
  static constexpr std::chrono::milliseconds kRetryPause{1000};

  explicit BrowserStore(std::string path);
  ~BrowserStore();  // writes what is left
  BrowserStore(const BrowserStore&) = delete;
  BrowserStore& operator=(const BrowserStore&) = delete;

  StoredValue get(std::string_view key) const;
  bool contains(std::string_view key) const;
  void set(std::string_view key, StoredValue value);
  void erase(std::string_view key);
  void flush();
  const std::string& path() const { return path_; }

 private:
  void changed(std::string_view key, std::optional<StoredValue> value);
  static void timerFired(void* self);
  void write();

  std::string path_;
  std::string prefix_;  // empty: memory only
  Values values_;
  Changes pending_;
  long timer_ = 0;          // the pending write-behind timer, 0 when none
  double retryAt_ = 0;      // a failed write waits until then (ms of the page's clock)
  bool failing_ = false;
};

}  // namespace stage::detail
