// image_loads.cpp: the loads of package images and their two back-ends.
// Holds: ImageLoad's claim-once decoding, the worker back-end (a few
//        threads that start with a burst of loads and end once the queue is empty, so none
//        outlives the work at exit; each runs below the main thread), the slice back-end (loads decoded a few rows at a time
//        at the end of the main thread's frames while the frame has time left), the choice
//        between them, and waitForImageDecodes.
// Depends on: image_loads.h, png_rows.h, stage/director.h (the end-of-frame work),
//        stage/cost_meter.h, stage/log.h; Linux's per-thread nice value (setpriority).
#include "image_loads.h"

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <deque>

#include "stage/cost_meter.h"
#include "stage/director.h"

#if KESTRAWIN_IMAGE_THREADS
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <system_error>
#include <thread>
#endif

#include "stage/log.h"

namespace stage {

// --- one load ----------------------------------------------------------------------------

std::optional<StoredTexels> ImageLoad::decode() const {
  ScopedCost cost(CostKind::Decode);
  std::unique_ptr<PngRows> rows = PngRows::open(path_);
  return rows ? rows->take() : std::nullopt;
}

bool ImageLoad::runIfUnclaimed() {
  if (claimed_.exchange(true)) return false;
  finish(decode());
  return true;
}

bool ImageLoad::decodeRows(int rows) {
  if (!rows_) {
    if (claimed_.exchange(true)) return true;
    ScopedCost cost(CostKind::Decode);
    rows_ = PngRows::open(path_);
    if (!rows_) {
      finish(std::nullopt);
      return true;
    }
  }
  if (cancelled_) {
    rows_.reset();
    return true;
  }
  ScopedCost cost(CostKind::Decode);
  rows_->decode(rows);
  if (!rows_->finished()) return false;
  finish(rows_->take());
  rows_.reset();
  return true;
}

void ImageLoad::finish(std::optional<StoredTexels> texels) {
#if KESTRAWIN_IMAGE_THREADS
  std::lock_guard<std::mutex> lock(mutex_);
#endif
  if (done_) return;  // decoded twice (see take): the first result stands
  result_ = std::move(texels);
  done_ = true;
#if KESTRAWIN_IMAGE_THREADS
  finished_.notify_all();
#endif
}

std::optional<StoredTexels> ImageLoad::take() {
  if (taken_) return std::nullopt;
  taken_ = true;
  if (rows_) {
    // Begun by the slice back-end (this thread): the rest of its rows now.
    ScopedCost cost(CostKind::Decode);
    finish(rows_->take());
    rows_.reset();
  } else if (!runIfUnclaimed()) {
#if KESTRAWIN_IMAGE_THREADS
    // A worker is on it. Running below the main thread, it may be kept off the cores for
    // long by other work, so the wait is short; then this thread decodes the file too.
    std::unique_lock<std::mutex> lock(mutex_);
    bool finished = done_;
    if (!finished) {
      ScopedWait wait(CostKind::Decode);
      finished = finished_.wait_for(lock, kWorkerGrace, [this] { return done_; });
    }
    if (!finished) {
      lock.unlock();
      finish(decode());
    }
#endif
  }
  return std::move(result_);
}

namespace {

// --- back-ends -------------------------------------------------------------------------------

struct BackEnd {
  virtual ~BackEnd() = default;
  virtual void add(std::shared_ptr<ImageLoad> load) = 0;
  // Decodes what is still queued on the calling thread and waits for any other on it.
  virtual void drain() = 0;
  virtual size_t waiting() = 0;
};

size_t unclaimed(const std::deque<std::shared_ptr<ImageLoad>>& queue) {
  return size_t(std::count_if(queue.begin(), queue.end(), [](const auto& load) { return !load->claimed(); }));
}

#if KESTRAWIN_IMAGE_THREADS
// A worker puts itself below the thread that started it (the main thread) when it starts,
// as a phone's background threads do: where the two want the same core the main thread's
// frame has it, and the decoding runs in the time between frames and on the other cores.
// Linux keeps a nice value per thread, set on the thread id; the worker starts with its
// starter's. Named for the profilers.
void runBelowMainThread() {
#ifdef __linux__
  struct Named {
    ~Named() { pthread_setname_np(pthread_self(), kImageWorkerName); }  // once the priority is set
  } named;
  const id_t self = id_t(gettid());
  errno = 0;
  const int started = getpriority(PRIO_PROCESS, self);
  if (errno != 0 || setpriority(PRIO_PROCESS, self, std::min(started + kImageWorkerNiceBelow, 19)) != 0) {
    static std::atomic<bool> logged{false};
    if (!logged.exchange(true))
      logWrite(LogLevel::Warn, "assets", "image workers run at the main thread's priority: %s", strerror(errno));
  }
#endif
}

// Workers start with a burst of loads and end as soon as the queue is empty. The back-end
// itself is never destroyed: a worker still running at exit finds it whole.
class WorkerThreads : public BackEnd {
 public:
  void add(std::shared_ptr<ImageLoad> load) override {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(load));
    if (live_ >= maxWorkers()) return;
    try {
      std::thread([this] { work(); }).detach();
      ++live_;
    } catch (const std::system_error&) {
      // No thread to be had: the load is decoded by whoever asks for its pixels.
    }
  }

  size_t waiting() override {
    std::lock_guard<std::mutex> lock(mutex_);
    return unclaimed(queue_);
  }

  void drain() override {
    for (;;) {
      std::shared_ptr<ImageLoad> load;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        if (queue_.empty()) {
          idle_.wait(lock, [this] { return live_ == 0; });
          return;
        }
        load = std::move(queue_.front());
        queue_.pop_front();
      }
      load->runIfUnclaimed();
    }
  }

 private:
  // One thread fewer than the cores this process may run on now (the main thread and the
  // GL driver keep one), at least one and at most four.
  static int maxWorkers() {
    cpu_set_t set;
    const int cores = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : int(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 1, 4);
  }

  void work() {
    runBelowMainThread();
    for (;;) {
      std::shared_ptr<ImageLoad> load;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (queue_.empty()) {
          --live_;
          idle_.notify_all();
          return;
        }
        load = std::move(queue_.front());
        queue_.pop_front();
      }
      load->runIfUnclaimed();
    }
  }

  std::mutex mutex_;
  std::condition_variable idle_;
  std::deque<std::shared_ptr<ImageLoad>> queue_;
  int live_ = 0;
};
#endif

// Loads decoded a few rows at a time at the end of the main thread's frames, as long as
// the frame is younger than the slice deadline; at least one step a frame, so the queue
// always moves. A load whose pixels are wanted before its turn is decoded then, the rest
// of its rows included when it was part-way through.
class FrameSlices : public BackEnd {
 public:
  void add(std::shared_ptr<ImageLoad> load) override {
    if (!hooked_) {
      Director::getInstance()->setEndOfFrameWork([this](double start) { return frameEnd(start); });
      hooked_ = true;
    }
    queue_.push_back(std::move(load));
  }

  void drain() override {
    while (step(INT32_MAX)) {
    }
  }

  size_t waiting() override { return unclaimed(queue_); }

  double deadline = kImageSliceDeadline;  // seconds after the frame's start

 private:
  // About a tenth of a millisecond of decoding for a row as wide as the screen.
  static constexpr int kRowsPerStep = 16;

  // One step of the current load, taking the next one first when there is none; false
  // when nothing is left.
  bool step(int rows) {
    if (current_ && (current_->taken() || current_->cancelled())) current_.reset();  // finished elsewhere
    while (!current_ && !queue_.empty()) {
      std::shared_ptr<ImageLoad> next = std::move(queue_.front());
      queue_.pop_front();
      if (!next->claimed()) current_ = std::move(next);  // loads already taken or cancelled cost nothing
    }
    if (!current_) return false;
    if (current_->decodeRows(rows)) current_.reset();
    return true;
  }

  // Whether work is left for later frames: loads, or once they are done the uploads of a
  // held hand-over's incoming pictures, in the same time.
  bool frameEnd(double start) {
    bool first = true;
    while ((first || steadySeconds() - start < deadline) && step(kRowsPerStep)) first = false;
    if (current_ || unclaimed(queue_) > 0) return true;
    return Director::getInstance()->prepareHandOver(start + deadline);
  }

  std::deque<std::shared_ptr<ImageLoad>> queue_;
  std::shared_ptr<ImageLoad> current_;
  bool hooked_ = false;
};

ImageDecoding chosen = KESTRAWIN_IMAGE_THREADS ? ImageDecoding::Threads : ImageDecoding::Slices;

FrameSlices& slices() {
  static FrameSlices* s = new FrameSlices;
  return *s;
}

BackEnd& backEnd() {
#if KESTRAWIN_IMAGE_THREADS
  static WorkerThreads* workers = new WorkerThreads;
  if (chosen == ImageDecoding::Threads) return *workers;
#endif
  return slices();
}

}  // namespace

void setImageDecoding(ImageDecoding how) {
  waitForImageDecodes();  // what the old back-end holds is decoded before the switch
  chosen = KESTRAWIN_IMAGE_THREADS ? how : ImageDecoding::Slices;
}

ImageDecoding imageDecoding() { return chosen; }

void setImageSliceDeadline(double seconds) { slices().deadline = std::max(0.0, seconds); }

void waitForImageDecodes() { backEnd().drain(); }

size_t imageDecodesWaiting() { return backEnd().waiting(); }

std::shared_ptr<ImageLoad> queueImageLoad(const std::string& fullPath) {
  auto load = std::make_shared<ImageLoad>(fullPath);
  backEnd().add(load);
  return load;
}

}  // namespace stage
