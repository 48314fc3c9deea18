// curl_worker.h: one worker thread that runs libcurl transfers side by side.
// Holds: CurlJob (a configured easy handle, its cancel flag and its completion, run on the
//        worker) and CurlWorker (queues jobs from any thread, drops cancelled ones at once,
//        stops without keeping the caller waiting for long); isWebAddress (web_address.h)
//        comes with it.
// Depends on: libcurl, web_address.h.
#pragma once
#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "web_address.h"

namespace stage::detail {

// An easy handle with the settings every transfer shares: the address, time-outs, no
// signals, http and https only (also for redirects), the error buffer.
struct CurlJob;
CURL* newEasyHandle(CurlJob& job, const std::string& url, long connectTimeoutSeconds, long totalTimeoutSeconds);

struct CurlJob {
  CURL* easy = nullptr;
  // Set from any thread (then wake the worker): the transfer is dropped without onDone.
  std::shared_ptr<std::atomic<bool>> cancelled = std::make_shared<std::atomic<bool>>(false);
  // Runs on the worker thread when the transfer ends; the handle is cleaned up after it.
  std::function<void(CURLcode result, CURL* easy, const char* errorText)> onDone;
  // Runs on the worker thread when the job is dropped unfinished (cancelled or stopped).
  std::function<void()> onDropped;
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

class CurlWorker {
 public:
  CurlWorker();
  // Stops the worker as stop() does.
  ~CurlWorker();
  CurlWorker(const CurlWorker&) = delete;
  CurlWorker& operator=(const CurlWorker&) = delete;

  void submit(std::unique_ptr<CurlJob> job);
  // Makes the worker look at its cancel flags now.
  void wake();
  // Running and queued transfers are dropped; the worker ends. Waits at most `wait`.
  void stop(std::chrono::milliseconds wait = std::chrono::milliseconds(100));

 private:
  struct Shared;
  static void run(std::shared_ptr<Shared> shared);
  std::shared_ptr<Shared> shared_;
  std::thread thread_;
};

}  // namespace stage::detail
