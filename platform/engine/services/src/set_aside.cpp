// set_aside.cpp: setting a damaged store file aside (see set_aside.h).
// Depends on: set_aside.h, <filesystem>.
#include "set_aside.h"

#include <charconv>
#include <filesystem>
#include <map>
#include <system_error>
#include <vector>

namespace stage::detail {
namespace {

namespace fs = std::filesystem;

// The files that belong together: the database, then its log, journal and index.
constexpr const char* kCompanions[] = {"", "-wal", "-journal"};

// The number n of "<stem>.corrupt-<n>" or of its companions; 0 for any other name.
int asideNumber(const std::string& name, const std::string& prefix) {
  if (name.compare(0, prefix.size(), prefix) != 0) return 0;
  const char* first = name.data() + prefix.size();
  const char* last = name.data() + name.size();
  int n = 0;
  auto [end, error] = std::from_chars(first, last, n);
  if (error != std::errc() || end == first || n <= 0) return 0;
  std::string_view rest(end, size_t(last - end));
  for (const char* companion : kCompanions)
    if (rest == companion) return n;
  return 0;
}

// Every set-aside file in the folder, grouped by n.
std::map<int, std::vector<fs::path>> filesAside(const fs::path& file) {
  std::map<int, std::vector<fs::path>> byNumber;
  std::string prefix = file.filename().string() + ".corrupt-";
  std::error_code error;
  fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    if (int n = asideNumber(entry.path().filename().string(), prefix)) byNumber[n].push_back(entry.path());
  }
  return byNumber;
}

void keepNewest(const fs::path& file) {
  auto byNumber = filesAside(file);
  std::error_code ignored;
  while (byNumber.size() > size_t(kKeptAside)) {
    for (const fs::path& old : byNumber.begin()->second) fs::remove(old, ignored);
    byNumber.erase(byNumber.begin());
  }
}

}  // namespace

std::string setAside(const std::string& path, std::string* error) {
  fs::path file(path);
  auto byNumber = filesAside(file);
  int n = byNumber.empty() ? 1 : byNumber.rbegin()->first + 1;
  std::string aside = path + ".corrupt-" + std::to_string(n);
  std::error_code failure;
  fs::rename(path, aside, failure);
  if (failure) {
    if (error) *error = failure.message();
    return "";
  }
  // A log or journal left beside the fresh file would be replayed into it: move or drop it.
  std::error_code ignored;
  for (const char* companion : kCompanions) {
    if (!*companion || !fs::exists(path + companion, ignored)) continue;
    fs::rename(path + companion, aside + companion, failure);
    if (failure) fs::remove(path + companion, ignored);
  }
  fs::remove(path + "-shm", ignored);
  keepNewest(file);
  return aside;
}

}  // namespace stage::detail
