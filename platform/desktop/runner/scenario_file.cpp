// scenario_file.cpp: bounded reading of scenario files (see scenario_file.h).
// Depends on: scenario_file.h, POSIX (open without blocking on a fifo, fstat, read).
#include "scenario_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>

namespace kestrawin::scenario {

std::optional<std::string> readScenarioFile(const std::string& file, std::string& why) {
  const std::string limit = "; a scenario is a regular file of at most " + std::to_string(kMaxScenarioBytes) + " bytes";
  // O_NONBLOCK: opening a fifo does not wait for a writer; the check below refuses it.
  int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    why = file + ": cannot read the scenario";
    return std::nullopt;
  }
  struct stat info {};
  std::optional<std::string> text;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    why = file + ": not a regular file" + limit;
  } else if (size_t(info.st_size) > kMaxScenarioBytes) {
    why = file + ": " + std::to_string(info.st_size) + " bytes" + limit;
  } else {
    // At most one byte past the bound, should the file grow while it is read.
    std::string bytes(kMaxScenarioBytes + 1, '\0');
    size_t got = 0;
    for (ssize_t n; got < bytes.size() && (n = ::read(fd, bytes.data() + got, bytes.size() - got)) != 0; got += size_t(n)) {
      if (n < 0) break;
    }
    bytes.resize(got);
    if (got > kMaxScenarioBytes) why = file + ": more than " + std::to_string(kMaxScenarioBytes) + " bytes" + limit;
    else text = std::move(bytes);
  }
  ::close(fd);
  return text;
}

bool isPackedScenarioPath(const std::string& path) {
  const std::string folder = "scenarios/", suffix = ".scn";
  if (path.size() <= folder.size() + suffix.size() || path.compare(0, folder.size(), folder) != 0 ||
      path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0)
    return false;
  for (size_t i = folder.size(); i < path.size() - suffix.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(path[i]);
    if (!std::isalnum(c) && c != '_' && c != '-') return false;
  }
  return true;
}

}  // namespace kestrawin::scenario
