// downloader.cpp: batches of files fetched to destination paths.
// Holds: CurlDownloader — each file is written to "<destination>.part-<n>" and renamed
//        onto the destination only when the transfer ended with a 2xx status within the
//        unit's byte limit, so a failed, cut-off or oversized download never leaves a
//        partial file there. Success, error and
//        progress are queued for the main thread in the downloader's current group;
//        cancelAll (and destruction) drops what is still queued and aborts transfers.
// Depends on: stage/downloader.h, curl_worker.h, the core director and scheduler, the log.
#include "stage/downloader.h"

#include <atomic>
#include <cstdio>
#include <filesystem>

#include "curl_worker.h"
#include "stage/director.h"
#include "stage/log.h"

namespace stage {
namespace {

std::atomic<unsigned> downloaderCount{0};
std::atomic<unsigned> partFileCount{0};
constexpr auto kProgressInterval = std::chrono::milliseconds(100);

// The cancel flag and main-thread group shared by every file started before a cancelAll,
// and the scheduler that delivers to the main thread (taken there; the director lives for
// the whole process).
struct Epoch {
  std::string group;
  Scheduler* scheduler;
  std::shared_ptr<std::atomic<bool>> cancelled = std::make_shared<std::atomic<bool>>(false);
};

// One file on its way; touched by the worker thread only once submitted.
struct FileTransfer {
  std::string url, path, partPath, batchName;
  FILE* file = nullptr;
  std::shared_ptr<std::atomic<bool>> cancelled;
  std::function<void(curl_off_t total, curl_off_t now)> progress;
  std::chrono::steady_clock::time_point lastProgress{};
  curl_off_t lastBytes = 0;
  size_t maxBytes = 0, written = 0;  // 0: no limit
  bool tooLarge = false;
};

// Worker thread. Returning less than was given aborts the transfer: a body past its
// limit is never written whole.
size_t writeToFile(char* data, size_t size, size_t count, void* opaque) {
  auto& transfer = *static_cast<FileTransfer*>(opaque);
  size_t bytes = size * count;
  if (transfer.maxBytes && bytes > transfer.maxBytes - transfer.written) {
    transfer.tooLarge = true;
    return 0;
  }
  transfer.written += bytes;
  return std::fwrite(data, 1, bytes, transfer.file);
}

// Worker thread: aborts a cancelled transfer, and reports progress at most every 100 ms
// (and when the last byte of a known size has arrived).
int reportProgress(void* data, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
  auto& transfer = *static_cast<FileTransfer*>(data);
  if (transfer.cancelled->load()) return 1;
  if (now == transfer.lastBytes) return 0;
  auto clock = std::chrono::steady_clock::now();
  bool complete = total > 0 && now >= total;
  if (!complete && clock - transfer.lastProgress < kProgressInterval) return 0;
  transfer.lastProgress = clock;
  transfer.lastBytes = now;
  transfer.progress(total, now);
  return 0;
}

void discardPart(FileTransfer& transfer) {
  if (transfer.file) std::fclose(transfer.file);
  transfer.file = nullptr;
  std::error_code ignored;
  std::filesystem::remove(transfer.partPath, ignored);
}

// Closes the part file and moves it onto the destination; the error text when that fails.
std::string keepPart(FileTransfer& transfer) {
  bool flushed = std::fclose(transfer.file) == 0;
  transfer.file = nullptr;
  std::error_code error;
  if (flushed) std::filesystem::rename(transfer.partPath, transfer.path, error);
  if (flushed && !error) return {};
  std::filesystem::remove(transfer.partPath, error);
  return "cannot write " + transfer.path;
}

class CurlDownloader final : public Downloader, public std::enable_shared_from_this<CurlDownloader> {
 public:
  explicit CurlDownloader(int connectTimeoutSeconds) : connectTimeout_(connectTimeoutSeconds) {}

  ~CurlDownloader() override {
    cancelAll();
    worker_.stop();
  }

  void downloadAsync(const std::vector<DownloadUnit>& units, const std::string& batchName) override {
    for (const DownloadUnit& unit : units) start(unit, batchName);
  }

  void cancelAll() override {
    epoch_.cancelled->store(true);
    epoch_.scheduler->cancelMainThreadGroup(epoch_.group);
    worker_.wake();
    epoch_ = newEpoch();
  }

 private:
  using Delivery = std::function<void(CurlDownloader&)>;

  Epoch newEpoch() {
    return Epoch{"stage.download." + std::to_string(id_) + "." + std::to_string(++epochCount_),
                 Director::getInstance()->getScheduler()};
  }

  // Any thread: runs `deliver` on the main thread while the downloader lives and the
  // epoch has not been cancelled.
  static void post(const std::weak_ptr<CurlDownloader>& self, const Epoch& epoch, Delivery deliver) {
    if (epoch.cancelled->load()) return;
    epoch.scheduler->performInMainThread(
        epoch.group, [self, cancelled = epoch.cancelled, deliver = std::move(deliver)] {
          auto downloader = self.lock();
          if (downloader && !cancelled->load()) deliver(*downloader);
        });
  }

  static void postError(const std::weak_ptr<CurlDownloader>& self, const Epoch& epoch,
                        const FileTransfer& transfer, std::string message, long code) {
    DownloadError error{transfer.url, transfer.path, transfer.batchName, std::move(message), code};
    post(self, epoch, [error](CurlDownloader& downloader) {
      if (downloader.onError) downloader.onError(error);
    });
  }

  // Worker thread: the transfer has ended.
  static void finish(const std::weak_ptr<CurlDownloader>& self, const Epoch& epoch, FileTransfer& transfer,
                     CURLcode result, CURL* handle, const char* errorText) {
    long code = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &code);
    if (result != CURLE_OK || code < 200 || code > 299) {
      discardPart(transfer);
      std::string message = transfer.tooLarge ? "larger than " + std::to_string(transfer.maxBytes) + " bytes"
                            : result != CURLE_OK ? (*errorText ? errorText : curl_easy_strerror(result))
                                                 : "HTTP status " + std::to_string(code);
      return postError(self, epoch, transfer, message, code);
    }
    if (std::string failure = keepPart(transfer); !failure.empty()) {
      return postError(self, epoch, transfer, failure, code);
    }
    post(self, epoch, [url = transfer.url, path = transfer.path, batch = transfer.batchName](CurlDownloader& d) {
      if (d.onSuccess) d.onSuccess(url, path, batch);
    });
  }

  void start(const DownloadUnit& unit, const std::string& batchName) {
    auto transfer = std::make_shared<FileTransfer>();
    transfer->url = unit.srcUrl;
    transfer->path = unit.storagePath;
    transfer->batchName = batchName;
    transfer->partPath = unit.storagePath + ".part-" + std::to_string(++partFileCount);
    transfer->maxBytes = unit.maxBytes;
    transfer->cancelled = epoch_.cancelled;
    std::weak_ptr<CurlDownloader> self = weak_from_this();

    if (!detail::fetchable(unit.srcUrl, "download: not started")) {
      return postError(self, epoch_, *transfer, "unsupported address", 0);
    }
    transfer->file = std::fopen(transfer->partPath.c_str(), "wb");
    if (!transfer->file) {
      STAGE_WARN("download: cannot write %s", transfer->partPath.c_str());
      return postError(self, epoch_, *transfer, "cannot write " + transfer->partPath, 0);
    }
    auto job = std::make_unique<detail::CurlJob>();
    CURL* easy = detail::newEasyHandle(*job, unit.srcUrl, connectTimeout_, 0);
    if (!easy) {
      discardPart(*transfer);
      return postError(self, epoch_, *transfer, "transfer could not be set up", 0);
    }
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, writeToFile);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, reportProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, transfer.get());

    Epoch epoch = epoch_;
    transfer->progress = [self, epoch, url = unit.srcUrl, batchName](curl_off_t total, curl_off_t now) {
      post(self, epoch, [=](CurlDownloader& downloader) {
        if (downloader.onProgress) downloader.onProgress(double(total), double(now), url, batchName);
      });
    };
    job->cancelled = epoch.cancelled;
    job->onDropped = [transfer] { discardPart(*transfer); };
    job->onDone = [self, epoch, transfer](CURLcode result, CURL* handle, const char* errorText) {
      finish(self, epoch, *transfer, result, handle, errorText);
    };
    worker_.submit(std::move(job));
  }

  int connectTimeout_;
  unsigned id_ = ++downloaderCount;
  unsigned epochCount_ = 0;
  Epoch epoch_ = newEpoch();
  detail::CurlWorker worker_;
};

}  // namespace

std::shared_ptr<Downloader> Downloader::create(int connectTimeoutSeconds) {
  return std::make_shared<CurlDownloader>(connectTimeoutSeconds);
}

}  // namespace stage
