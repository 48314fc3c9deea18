// fuzz_support.h: what the fuzz targets share.
// Holds: scratchDir (a folder of this process for the files a target writes, removed at
//        exit; in /dev/shm when there is one, so writing an input per run stays cheap),
//        writeInput, quietLogs (the engine's log lines would drown the fuzzer's own) and
//        FUZZ_CHECK, which aborts with a message when a property of the parser fails —
//        a crash the fuzzer records like any other.
// Depends on: stage core (log).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

const std::string& scratchDir();  // ends with '/'
// Writes the input as scratchDir() + name; returns the full path.
std::string writeInput(const std::string& name, const uint8_t* data, size_t size);
void quietLogs();

}  // namespace fuzz

#define FUZZ_CHECK(condition)                                                            \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (0)
