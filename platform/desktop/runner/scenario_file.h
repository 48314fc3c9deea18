// scenario_file.h: reading a scenario file, bounded.
// Holds: kMaxScenarioBytes, readScenarioFile — only a regular file of at most that many
//        bytes is read (a device, a fifo, a folder or a larger file is refused with one
//        line, never opened for long or read unbounded); isPackedScenarioPath — the
//        page's rule for ?script=: only "scenarios/NAME.scn" of its package.
// Depends on: the standard library, POSIX open/fstat/read.
#pragma once
#include <cstddef>
#include <optional>
#include <string>

namespace kestrawin::scenario {

inline constexpr size_t kMaxScenarioBytes = 1024 * 1024;

// The file's text, or nullopt with the reason in `why` (one line, naming the file).
std::optional<std::string> readScenarioFile(const std::string& file, std::string& why);

// "scenarios/NAME.scn", NAME of letters, digits, '_' and '-' only.
bool isPackedScenarioPath(const std::string& path);

}  // namespace kestrawin::scenario
