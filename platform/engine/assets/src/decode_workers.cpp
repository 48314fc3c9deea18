// decode_workers.cpp: the pool of decoding threads and the jobs they share with the main
// thread. Jobs run first queued, first decoded; a thread that needs a job's pixels before
// a worker reached it decodes it itself instead of waiting behind the queue.
// Depends on: decode_workers.h, stage/cost_meter.h.
#include "decode_workers.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "stage/cost_meter.h"

namespace stage {

namespace {

class Pool {
 public:
  ~Pool() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
  }

  // Until the queue is empty and no worker is decoding.
  void waitUntilIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && busy_ == 0; });
  }

  void add(std::shared_ptr<DecodeJob> job) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (threads_.empty()) start();
      queue_.push_back(std::move(job));
    }
    wake_.notify_one();
  }

 private:
  // A few threads, leaving a core to the main thread and the GL driver.
  void start() {
    const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < std::min(4u, cores - 1); ++i) threads_.emplace_back([this] { work(); });
  }

  void work() {
    for (;;) {
      std::shared_ptr<DecodeJob> job;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        job = std::move(queue_.front());
        queue_.pop_front();
        ++busy_;
      }
      job->runIfUnclaimed();
      job.reset();
      {
        std::lock_guard<std::mutex> lock(mutex_);
        --busy_;
      }
      idle_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  int busy_ = 0;
  std::deque<std::shared_ptr<DecodeJob>> queue_;
  std::vector<std::thread> threads_;
  bool stopping_ = false;
};

Pool& pool() {
  static Pool p;
  return p;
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
