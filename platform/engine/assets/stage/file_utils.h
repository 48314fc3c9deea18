// file_utils.h: finding and reading asset files, and the writable folder.
// Holds: FileUtils — the package root (assets/), search paths appended after it in order,
//        resolution of relative names, existence checks, whole-file reads, the writable
//        folder (per-user on the desktop, a temporary folder in tests). Names found are
//        remembered, so a name looked up again costs one check that the file is still there
//        rather than one per search path (each a stat, slow in the browser's file system);
//        a package root that never changes (the page's packed files) is looked in through
//        its folders' listings, each read once.
// Depends on: the standard library only.
#pragma once
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <string>
#include <vector>

namespace stage {

class FileUtils {
 public:
  static FileUtils* getInstance();

  // The package root; search paths are relative to it unless absolute.
  void setDefaultResourceRootPath(const std::string& root);
  const std::string& getDefaultResourceRootPath() const;
  void addSearchPath(const std::string& path);  // appended after the existing ones
  void setSearchPaths(const std::vector<std::string>& paths);
  const std::vector<std::string>& getSearchPaths() const;

  // Absolute path of a relative name: first the root itself, then each search path in
  // order; absolute names are returned when they exist. Empty when not found. A name found
  // before resolves to the same file while it exists (until the root or search paths change).
  std::string fullPathForFilename(const std::string& name) const;
  bool isFileExist(const std::string& name) const;
  // The root's files do not change while the game runs (the web page's packed file
  // system): names under it are looked for in its folders' listings, each read on first
  // look, instead of one stat for each place tried. Said again after files were added
  // under the root, the listings read so far are dropped.
  void setRootUnchanging(bool unchanging);
  // Whole file; nullopt and one log line naming it when missing or unreadable.
  std::optional<std::string> getStringFromFile(const std::string& name) const;

  // Ends with '/'; created on first use.
  std::string getWritablePath() const;
  void setWritablePath(const std::string& dir);

 private:
  std::string root_;
  std::vector<std::string> searchPaths_;
  std::string writable_;
  mutable std::unordered_map<std::string, std::string> found_;  // relative name -> full path
  bool rootUnchanging_ = false;
  mutable std::unordered_map<std::string, std::unordered_set<std::string>> listings_;  // folder -> its files
  bool exists(const std::string& fullPath) const;
};

}  // namespace stage
