// downloader.h: batches of files fetched to paths, on libcurl.
// Holds: Downloader — each file goes to a temporary name and is renamed into place only
//        when complete and within its byte limit; success, error and progress call-backs
//        arrive on the main thread.
// Depends on: libcurl (in the .cpp only), the core scheduler.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace stage {

struct DownloadUnit {
  std::string srcUrl;
  std::string storagePath;  // full destination path
  // Bytes the body may have; a longer one is cut off and fails ("larger than N bytes").
  // 0: no limit.
  size_t maxBytes = 0;
};

struct DownloadError {
  std::string url, path, batchName, message;
  long code = 0;  // HTTP status or 0
};

class Downloader {
 public:
  static std::shared_ptr<Downloader> create(int connectTimeoutSeconds = 4);
  virtual ~Downloader() = default;
  std::function<void(const std::string& url, const std::string& path, const std::string& batchName)> onSuccess;
  std::function<void(const DownloadError& error)> onError;
  std::function<void(double total, double downloaded, const std::string& url, const std::string& batchName)> onProgress;
  virtual void downloadAsync(const std::vector<DownloadUnit>& units, const std::string& batchName) = 0;
  // Stops transfers and drops call-backs not yet delivered.
  virtual void cancelAll() = 0;
};

}  // namespace stage
