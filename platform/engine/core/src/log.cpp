// log.cpp: the engine's log lines and the capture seam for tests.
// Holds: logWrite (drops a line below the set level, formats it, strips a trailing
//        newline, prints "[D] tag: message" to stderr or hands it to the installed sink),
//        setLogLevel and setLogSink.
// Depends on: log.h.
#include "stage/log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace stage {
namespace {

std::mutex& sinkMutex() {
  static std::mutex m;
  return m;
}

LogSink& sink() {
  static LogSink s;
  return s;
}

std::atomic<LogLevel> lowestLevel{LogLevel::Debug};

char levelLetter(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return 'D';
    case LogLevel::Info: return 'I';
    case LogLevel::Warn: return 'W';
    case LogLevel::Error: return 'E';
  }
  return '?';
}

std::string format(const char* fmt, va_list args) {
  va_list copy;
  va_copy(copy, args);
  int needed = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  if (needed < 0) return fmt;
  std::vector<char> buffer(size_t(needed) + 1);
  std::vsnprintf(buffer.data(), buffer.size(), fmt, args);
  std::string text(buffer.data(), size_t(needed));
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

}  // namespace

void logWrite(LogLevel level, const char* tag, const char* fmt, ...) {
  if (level < lowestLevel.load(std::memory_order_relaxed)) return;
  va_list args;
  va_start(args, fmt);
  std::string message = format(fmt ? fmt : "", args);
  va_end(args);
  const char* safeTag = tag ? tag : "";
  std::lock_guard<std::mutex> lock(sinkMutex());
  if (sink()) {
    sink()(level, safeTag, message);
    return;
  }
  std::fprintf(stderr, "[%c] %s: %s\n", levelLetter(level), safeTag, message.c_str());
}

void setLogLevel(LogLevel lowest) { lowestLevel.store(lowest, std::memory_order_relaxed); }

LogLevel logLevel() { return lowestLevel.load(std::memory_order_relaxed); }

void setLogSink(LogSink s) {
  std::lock_guard<std::mutex> lock(sinkMutex());
  sink() = std::move(s);
}

}  // namespace stage
