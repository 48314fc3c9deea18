// fetch_downloader.cpp: the web edition's downloader, on the browser's fetch.
// Holds: FetchDownloader — each file is fetched into memory, written to
//        "<destination>.part-<n>" and renamed onto the destination only when the answer has
//        a 2xx status and fits the unit's byte limit (a longer body is aborted in the
//        browser at the first piece past it), so a failed download never touches an older
//        copy.
//        Success, error and progress (at most every 0.1 s, and at the last byte of a known
//        size) are queued for the main thread in the downloader's current group; cancelAll
//        (and destruction) aborts the transfers and drops what is still queued.
// Depends on: stage/downloader.h, fetch_transfer.h, web_address.h, the core director and
//        scheduler, the log, emscripten (the page's clock).
#include <emscripten.h>

#include <cstdio>
#include <filesystem>
#include <set>

#include "../src/web_address.h"
#include "fetch_transfer.h"
#include "stage/director.h"
#include "stage/downloader.h"
#include "stage/log.h"

namespace stage {
namespace {

unsigned downloaderCount = 0;
unsigned partFileCount = 0;
constexpr double kProgressIntervalMs = 100;

// Writes the body to the part file and moves it onto the destination; the error text
// when that fails (the part file is gone either way).
std::string keep(const std::vector<char>& body, const std::string& partPath, const std::string& path) {
  FILE* file = std::fopen(partPath.c_str(), "wb");
  if (!file) return "cannot write " + partPath;
  bool written = std::fwrite(body.data(), 1, body.size(), file) == body.size();
  written = std::fclose(file) == 0 && written;
  std::error_code error;
  if (written) std::filesystem::rename(partPath, path, error);
  if (written && !error) return {};
  std::filesystem::remove(partPath, error);
  return "cannot write " + path;
}

class FetchDownloader final : public Downloader, public std::enable_shared_from_this<FetchDownloader> {
 public:
  FetchDownloader() = default;
  ~FetchDownloader() override { cancelAll(); }

  void downloadAsync(const std::vector<DownloadUnit>& units, const std::string& batchName) override {
    for (const DownloadUnit& unit : units) start(unit, batchName);
  }

  void cancelAll() override {
    for (unsigned id : transfers_) detail::cancelFetch(id);
    transfers_.clear();
    Director::getInstance()->getScheduler()->cancelMainThreadGroup(group_);
    group_ = newGroup();
  }

 private:
  std::string newGroup() { return "stage.download." + std::to_string(id_) + "." + std::to_string(++epoch_); }

  template <class Deliver>
  void post(Deliver deliver) {
    std::weak_ptr<FetchDownloader> self = weak_from_this();
    Director::getInstance()->getScheduler()->performInMainThread(group_, [self, deliver = std::move(deliver)] {
      if (auto downloader = self.lock()) deliver(*downloader);
    });
  }

  void postError(const DownloadUnit& unit, const std::string& batch, std::string message, long code) {
    DownloadError error{unit.srcUrl, unit.storagePath, batch, std::move(message), code};
    post([error](FetchDownloader& d) {
      if (d.onError) d.onError(error);
    });
  }

  void start(const DownloadUnit& unit, const std::string& batch) {
    if (!detail::fetchable(unit.srcUrl, "download: not started")) {
      return postError(unit, batch, "unsupported address", 0);
    }
    std::string partPath = unit.storagePath + ".part-" + std::to_string(++partFileCount);
    auto id = std::make_shared<unsigned>(0);
    auto lastReport = std::make_shared<double>(0);
    detail::FetchCalls calls;
    calls.progress = [this, unit, batch, lastReport](double total, double now) {
      double clock = emscripten_get_now();
      bool complete = total > 0 && now >= total;
      if (!complete && clock - *lastReport < kProgressIntervalMs) return true;
      *lastReport = clock;
      post([total, now, url = unit.srcUrl, batch](FetchDownloader& d) {
        if (d.onProgress) d.onProgress(total, now, url, batch);
      });
      return true;
    };
    calls.done = [this, unit, batch, id, partPath](detail::FetchResult& result) {
      transfers_.erase(*id);
      if (!result.completed) return postError(unit, batch, result.error, result.status);
      if (result.status < 200 || result.status > 299)
        return postError(unit, batch, "HTTP status " + std::to_string(result.status), result.status);
      if (std::string failure = keep(result.body, partPath, unit.storagePath); !failure.empty())
        return postError(unit, batch, failure, result.status);
      post([url = unit.srcUrl, path = unit.storagePath, batch](FetchDownloader& d) {
        if (d.onSuccess) d.onSuccess(url, path, batch);
      });
    };
    *id = detail::startFetch(unit.srcUrl, 0, unit.maxBytes, std::move(calls));
    transfers_.insert(*id);
  }

  unsigned id_ = ++downloaderCount;
  unsigned epoch_ = 0;
  std::string group_ = newGroup();
  std::set<unsigned> transfers_;
};

}  // namespace

// The browser has no connect time-out of its own to set.
std::shared_ptr<Downloader> Downloader::create(int /*connectTimeoutSeconds*/) {
  return std::make_shared<FetchDownloader>();
}

}  // namespace stage
