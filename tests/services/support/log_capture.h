// log_capture.h: reading what the engine logs during a test.
// Holds: LogCapture — installs a log sink for its lifetime and keeps every message.
// Depends on: stage/log.h.
#pragma once
#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "stage/log.h"

namespace testsupport {

class LogCapture {
 public:
  LogCapture() {
    stage::setLogSink([this](stage::LogLevel, const std::string&, const std::string& message) {
      std::lock_guard lock(mutex_);
      messages_.push_back(message);
    });
  }
  ~LogCapture() { stage::setLogSink({}); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> messages() const {
    std::lock_guard lock(mutex_);
    return messages_;
  }
  // Messages that contain `part`.
  std::vector<std::string> matching(const std::string& part) const {
    std::vector<std::string> found;
    for (const auto& message : messages()) {
      if (message.find(part) != std::string::npos) found.push_back(message);
    }
    return found;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> messages_;
};

}  // namespace testsupport
