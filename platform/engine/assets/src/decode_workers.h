// decode_workers.h: PNG files decoded on worker threads while the main thread goes on.
// Holds: DecodeJob (one file: claimed once, by a worker, by a thread that cannot wait, or
//        by cancelling it, with its result handed over through a future) and queueDecode,
//        which hands a file to a few worker threads that start with the work and end with it.
// Depends on: stage/image.h (loadPng), the standard library's threads.
#pragma once
#include <atomic>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "stage/image.h"

namespace stage {

class DecodeJob {
 public:
  explicit DecodeJob(std::string fullPath) : path_(std::move(fullPath)), result_(promise_.get_future()) {}
  // Decodes the file on the calling thread unless another thread claimed it first; true
  // when this call did the work.
  bool runIfUnclaimed();
  // Nobody wants the pixels any more: a worker that has not begun skips the file.
  void cancel() { claimed_.exchange(true); }
  // The decoded image once done (waiting when another thread is on it); only once.
  std::optional<Image> take();
  bool taken() const { return !result_.valid(); }

 private:
  std::string path_;
  std::atomic<bool> claimed_{false};
  std::promise<std::optional<Image>> promise_;
  std::future<std::optional<Image>> result_;
};

// Queues the file for the workers; the job is also what waits for it.
std::shared_ptr<DecodeJob> queueDecode(const std::string& fullPath);

}  // namespace stage
