// file_utils.cpp: the package root, search paths, name resolution, whole-file reads and
// the writable folder.
// Depends on: stage/file_utils.h, stage/log.h, <filesystem>.
#include "stage/file_utils.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "stage/log.h"

namespace stage {
namespace {

namespace fs = std::filesystem;
constexpr const char* kTag = "assets";

// "img" becomes "img/" and "img/" stays as it is. An empty string stays empty: turned into "/", it
// would make a relative name absolute.
std::string withSlash(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

bool isAbsolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

bool isFile(const std::string& path) {
  struct stat st;
  // Only regular files count, so a folder with the requested name is not taken for the file. stat
  // follows symbolic links, so a link to a file does count.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string defaultRoot() {
#ifdef KESTRAWIN_ASSETS_DIR
  return withSlash(KESTRAWIN_ASSETS_DIR);
#else
  return "";
#endif
}

// $XDG_DATA_HOME/kestrawin/, else ~/.local/share/kestrawin/, else a temporary folder.
std::string defaultWritable() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A variable that is set but empty is treated as unset.
  if (xdg && *xdg) return withSlash(xdg) + "kestrawin/";
  const char* home = std::getenv("HOME");
  if (home && *home) return withSlash(home) + ".local/share/kestrawin/";
  // The error_code overload reports failure with an empty path instead of throwing; the result is
  // then the relative "kestrawin/".
  std::error_code ec;
  return withSlash(fs::temp_directory_path(ec).string()) + "kestrawin/";
}

}  // namespace

FileUtils* FileUtils::getInstance() {
  // Built on first use and never destroyed, so code that runs during the process's exit can still
  // use it.
  static FileUtils* instance = [] {
    auto* f = new FileUtils();
    f->root_ = defaultRoot();
    return f;
  }();
  return instance;
}

void FileUtils::setDefaultResourceRootPath(const std::string& root) {
  root_ = withSlash(root);
  // Both caches hold paths built from the old root, so they must go with it.
  found_.clear();
  listings_.clear();
}

void FileUtils::setRootUnchanging(bool unchanging) {
  rootUnchanging_ = unchanging;
  // Dropping the listings also means that switching the mode off and on again reads the folders
  // afresh.
  found_.clear();
  listings_.clear();
}

bool FileUtils::exists(const std::string& path) const {
  // Listings answer only for paths under a non-empty root that was declared unchanging; everything
  // else asks the file system each time.
  if (!rootUnchanging_ || root_.empty() || path.compare(0, root_.size(), root_) != 0) return isFile(path);
  // For "pkg/ui/a.png" the folder is "pkg/ui" and the name looked up in its listing is "a.png".
  // The root ends in a slash and is a prefix of the path, so a slash is always found.
  const size_t slash = path.rfind('/');
  const std::string folder = path.substr(0, slash);
  auto listing = listings_.find(folder);
  if (listing == listings_.end()) {
    // A folder that cannot be opened is remembered as an empty set, so later lookups in it answer
    // no without going to the disk.
    std::unordered_set<std::string> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
      if (it->is_regular_file(ec)) files.insert(it->path().filename().string());
    listing = listings_.emplace(folder, std::move(files)).first;
  }
  return listing->second.count(path.substr(slash + 1)) > 0;
}

const std::string& FileUtils::getDefaultResourceRootPath() const { return root_; }

void FileUtils::addSearchPath(const std::string& path) {
  // Adding a path twice would only repeat the same lookups.
  if (std::find(searchPaths_.begin(), searchPaths_.end(), path) == searchPaths_.end()) searchPaths_.push_back(path);
  // Only resolved names depend on the search paths; the folder listings stay valid.
  found_.clear();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
  searchPaths_ = paths;
  found_.clear();
}

const std::vector<std::string>& FileUtils::getSearchPaths() const { return searchPaths_; }

// With root "pkg/" and search path "hd", "a.png" is tried as "pkg/a.png", then as "pkg/hd/a.png";
// the first hit wins, so the root shadows the search paths and earlier paths shadow later ones.
// Absolute names skip all of this. Misses are not remembered.
std::string FileUtils::fullPathForFilename(const std::string& name) const {
  if (name.empty()) return "";
  if (isAbsolute(name)) return isFile(name) ? name : "";
  auto known = found_.find(name);
  if (known != found_.end()) {
    // A remembered path is checked again before use; under an unchanging root that costs a set
    // lookup instead of a stat.
    if (exists(known->second)) return known->second;
    found_.erase(known);  // gone since: looked for again
  }
  auto remember = [&](const std::string& full) { return found_[name] = full; };
  std::string direct = root_ + name;
  if (exists(direct)) return remember(direct);
  for (const std::string& search : searchPaths_) {
    std::string candidate = withSlash(isAbsolute(search) ? search : root_ + search) + name;
    if (exists(candidate)) return remember(candidate);
  }
  return "";
}

bool FileUtils::isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

std::optional<std::string> FileUtils::getStringFromFile(const std::string& name) const {
  std::string full = fullPathForFilename(name);
  if (full.empty()) {
    logWrite(LogLevel::Error, kTag, "file not found: %s", name.c_str());
    return std::nullopt;
  }
  // Opened at the end, so that tellg gives the size to reserve before going back to the start.
  std::ifstream in(full, std::ios::binary | std::ios::ate);
  std::string content;
  if (in) {
    content.resize(size_t(in.tellg()));
    in.seekg(0);
    in.read(content.data(), std::streamsize(content.size()));
  }
  // Catches both a failed open and a short read, since read sets the fail bit when bytes are
  // missing. An empty file passes and gives an empty string, not nullopt.
  if (!in) {
    logWrite(LogLevel::Error, kTag, "file cannot be read: %s", full.c_str());
    return std::nullopt;
  }
  return content;
}

std::string FileUtils::getWritablePath() const {
  std::string dir = writable_.empty() ? defaultWritable() : writable_;
  std::error_code ec;
  fs::create_directories(dir, ec);
  // The path is returned even when the folder could not be created, so a caller meets the failure
  // when it writes there.
  if (ec) logWrite(LogLevel::Error, kTag, "writable folder %s cannot be created: %s", dir.c_str(), ec.message().c_str());
  return dir;
}

// An empty string brings back the default folder.
void FileUtils::setWritablePath(const std::string& dir) { writable_ = withSlash(dir); }

}  // namespace stage
