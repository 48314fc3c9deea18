// decode_workers.cpp: the pool of decoding threads and the jobs they share with the main
// thread. Jobs run first queued, first decoded; a thread that needs a job's pixels before
// a worker reached it decodes it itself instead of waiting behind the queue.
// Depends on: decode_workers.h, stage/cost_meter.h.
#include "decode_workers.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

#include "stage/cost_meter.h"

namespace stage {

namespace {

// Workers start with a burst of jobs and end as soon as the queue is empty, so no thread
// is left over once the work is done (at the process's exit above all). The pool itself
// is never destroyed: a worker still running at exit finds it whole.
class Pool {
 public:
  // Decodes what is still queued on the calling thread, then waits for the workers to end.
  void waitUntilIdle() {
    for (;;) {
      std::shared_ptr<DecodeJob> job;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        if (queue_.empty()) {
          idle_.wait(lock, [this] { return live_ == 0; });
          return;
        }
        job = std::move(queue_.front());
        queue_.pop_front();
      }
      job->runIfUnclaimed();
    }
  }

  // A thread that cannot be started leaves the job to whoever asks for its pixels.
  void add(std::shared_ptr<DecodeJob> job) {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(job));
    if (live_ >= maxWorkers()) return;
    try {
      std::thread([this] { work(); }).detach();
      ++live_;
    } catch (const std::system_error&) {
    }
  }

 private:
  // A few threads, leaving a core to the main thread and the GL driver.
  static int maxWorkers() {
    static const int most = int(std::min(4u, std::max(2u, std::thread::hardware_concurrency()) - 1));
    return most;
  }

  void work() {
    for (;;) {
      std::shared_ptr<DecodeJob> job;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (queue_.empty()) {
          --live_;
          idle_.notify_all();
          return;
        }
        job = std::move(queue_.front());
        queue_.pop_front();
      }
      job->runIfUnclaimed();
    }
  }

  std::mutex mutex_;
  std::condition_variable idle_;
  std::deque<std::shared_ptr<DecodeJob>> queue_;
  int live_ = 0;
};

Pool& pool() {
  static Pool* p = new Pool;
  return *p;
}

}  // namespace

bool DecodeJob::runIfUnclaimed() {
  if (claimed_.exchange(true)) return false;
  promise_.set_value(loadPng(path_));
  return true;
}

std::optional<Image> DecodeJob::take() {
  if (!result_.valid()) return std::nullopt;
  if (!runIfUnclaimed()) {
    ScopedWait wait(CostKind::Decode);
    result_.wait();
  }
  return result_.get();
}

void waitForImageDecodes() { pool().waitUntilIdle(); }

std::shared_ptr<DecodeJob> queueDecode(const std::string& fullPath) {
  auto job = std::make_shared<DecodeJob>(fullPath);
  pool().add(job);
  return job;
}

}  // namespace stage
