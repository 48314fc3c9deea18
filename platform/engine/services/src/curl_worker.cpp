// curl_worker.cpp: the libcurl worker thread behind the HTTP client and the downloader.
// The thread drives one multi handle; jobs come in through a queue, cancelled jobs are
// removed from the multi handle (which aborts them at once), and stopping lets the thread
// end on its own if it cannot finish within the caller's short wait.
// Depends on: curl_worker.h, libcurl, <thread>, <condition_variable>.
#include "curl_worker.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace stage::detail {
namespace {

// Runs transfers on one thread around a curl multi handle. newEasyHandle configures a job's
// handle, submit queues the job under the mutex and wakes the thread, and run moves it into its
// own list, drives it and ends it with onDone or onDropped before freeing the handle. The mutex
// guards the queue and the stop flags; the running list belongs to the thread alone. Shared is
// owned by both sides, so it outlives whichever ends first.
void ensureCurlReady() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

CURL* newEasyHandle(CurlJob& job, const std::string& url, long connectTimeoutSeconds, long totalTimeoutSeconds) {
  ensureCurlReady();
  CURL* easy = curl_easy_init();
  if (!easy) return nullptr;
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // Negative values become 0, which libcurl reads as its default connect time-out here and as no
  // limit for the total below.
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, std::max(0L, connectTimeoutSeconds));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT, std::max(0L, totalTimeoutSeconds));
  // libcurl writes into the job's own buffer, so the job must outlive the handle.
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, job.errorBuffer);
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  job.easy = easy;
  return easy;
}

struct CurlWorker::Shared {
  Shared() {
    ensureCurlReady();
    multi = curl_multi_init();
  }
  ~Shared() {
    if (multi) curl_multi_cleanup(multi);
  }
  CURLM* multi = nullptr;
  std::mutex mutex;
  std::condition_variable finishedSignal;
  std::vector<std::unique_ptr<CurlJob>> incoming;
  bool stopping = false;
  bool finished = false;
};

CurlWorker::CurlWorker() : shared_(std::make_shared<Shared>()), thread_(run, shared_) {}

CurlWorker::~CurlWorker() { stop(); }

void CurlWorker::submit(std::unique_ptr<CurlJob> job) {
  {
    std::lock_guard lock(shared_->mutex);
    if (!shared_->stopping) {
      shared_->incoming.push_back(std::move(job));
      job = nullptr;
    }
  }
  if (job) {  // the worker is gone: drop the job the way a cancelled one is dropped
    if (job->onDropped) job->onDropped();
    curl_easy_cleanup(job->easy);
    return;
  }
  wake();
}

void CurlWorker::wake() {
  if (shared_->multi) curl_multi_wakeup(shared_->multi);
}

void CurlWorker::stop(std::chrono::milliseconds wait) {
  // A second stop, such as the destructor's after an explicit one, finds the thread joined or
  // detached and returns.
  if (!thread_.joinable()) return;
  std::unique_lock lock(shared_->mutex);
  shared_->stopping = true;
  lock.unlock();
  wake();
  lock.lock();
  bool finished = shared_->finishedSignal.wait_for(lock, wait, [&] { return shared_->finished; });
  lock.unlock();
  if (finished) {
    thread_.join();
  } else {
    thread_.detach();  // it holds its own reference to the shared state
  }
}

void CurlWorker::run(std::shared_ptr<Shared> shared) {
  std::vector<std::unique_ptr<CurlJob>> running;
  auto drop = [&](std::unique_ptr<CurlJob>& job) {
    curl_multi_remove_handle(shared->multi, job->easy);
    if (job->onDropped) job->onDropped();
    curl_easy_cleanup(job->easy);
    job.reset();
  };
  auto sweep = [&](auto&& shouldDrop) {
    for (auto& job : running) {
      if (shouldDrop(*job)) drop(job);
    }
    // drop leaves null entries, erased after the loop so that the iteration stays valid.
    std::erase(running, nullptr);
  };

  while (shared->multi) {
    {
      std::lock_guard lock(shared->mutex);
      // Checked under the lock submit uses, so a job is either queued and dropped after the loop,
      // or refused by submit.
      if (shared->stopping) break;
      for (auto& job : shared->incoming) {
        curl_multi_add_handle(shared->multi, job->easy);
        running.push_back(std::move(job));
      }
      shared->incoming.clear();
    }
    sweep([](const CurlJob& job) { return job.cancelled->load(); });

    int active = 0;
    curl_multi_perform(shared->multi, &active);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(shared->multi, &queued)) {
      if (message->msg != CURLMSG_DONE) continue;
      auto it = std::find_if(running.begin(), running.end(), [&](auto& job) { return job->easy == message->easy_handle; });
      if (it == running.end()) continue;
      std::unique_ptr<CurlJob> job = std::move(*it);
      running.erase(it);
      // Copied now because the message does not survive removing the handle.
      CURLcode result = message->data.result;
      curl_multi_remove_handle(shared->multi, job->easy);
      // The flag may have been set since the sweep; such a job is dropped even though its transfer
      // ended.
      if (job->cancelled->load()) {
        if (job->onDropped) job->onDropped();
      } else if (job->onDone) {
        job->onDone(result, job->easy, job->errorBuffer);
      }
      curl_easy_cleanup(job->easy);
    }
    // Sleeps until socket activity, a wake or a libcurl timer, at most 500 ms, so a cancel flag
    // set without a wake is still noticed.
    curl_multi_poll(shared->multi, nullptr, 0, 500, nullptr);
  }

  sweep([](const CurlJob&) { return true; });
  std::lock_guard lock(shared->mutex);
  // These never joined the multi handle, so cleanup alone is enough.
  for (auto& job : shared->incoming) {
    if (job->onDropped) job->onDropped();
    curl_easy_cleanup(job->easy);
  }
  shared->incoming.clear();
  // Set under the mutex, so stop cannot miss it between testing its predicate and sleeping.
  shared->finished = true;
  shared->finishedSignal.notify_all();
}

}  // namespace stage::detail
