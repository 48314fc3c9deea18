// log.h: the engine's log.
// Holds: log() (printf-style, one line to stderr with a level and tag), the lowest level
//        written (lines below it are dropped) and a capture seam so tests can read what
//        was logged.
// Depends on: nothing but the standard library.
#pragma once
#include <functional>
#include <string>

namespace stage {

enum class LogLevel { Debug, Info, Warn, Error };

// Writes one line: "[level] tag: message". A trailing newline in fmt is not doubled.
void logWrite(LogLevel level, const char* tag, const char* fmt, ...) __attribute__((format(printf, 3, 4)));

// Lines below `lowest` are dropped before they are formatted; the default is Debug
// (every line). Thread-safe.
void setLogLevel(LogLevel lowest);
LogLevel logLevel();

// Debug line under the default tag "stage".
#define STAGE_LOG(...) ::stage::logWrite(::stage::LogLevel::Debug, "stage", __VA_ARGS__)
#define STAGE_WARN(...) ::stage::logWrite(::stage::LogLevel::Warn, "stage", __VA_ARGS__)
#define STAGE_ERROR(...) ::stage::logWrite(::stage::LogLevel::Error, "stage", __VA_ARGS__)

// Tests install a sink to observe log lines (level, tag, message without newline).
// Passing an empty function restores printing to stderr. Thread-safe.
using LogSink = std::function<void(LogLevel, const std::string& tag, const std::string& message)>;
void setLogSink(LogSink sink);

}  // namespace stage
