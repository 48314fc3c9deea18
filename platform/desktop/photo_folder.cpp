// photo_folder.cpp: copying the child's photos into the pictures folder, naming them by
// date and time, and keeping at most a bounded number.
// Depends on: photo_folder.h, stage/log.h.
#include "photo_folder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <tuple>
#include <utility>

#include "stage/log.h"

namespace kestrawin {

namespace {

namespace fs = std::filesystem;

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// XDG_PICTURES_DIR="$HOME/Pictures" in user-dirs.dirs, with $HOME filled in; "" when absent.
std::string xdgPicturesDir(const std::string& home) {
  std::string config = env("XDG_CONFIG_HOME");
  if (config.empty() && !home.empty()) config = home + "/.config";
  std::ifstream in(config + "/user-dirs.dirs");
  static const std::regex line(R"re(^\s*XDG_PICTURES_DIR\s*=\s*"([^"]*)"\s*$)re");
  for (std::string text; std::getline(in, text);) {
    std::smatch m;
    if (!std::regex_match(text, m, line)) continue;
    std::string dir = m[1];
    if (dir.rfind("$HOME", 0) == 0) {
      if (home.empty()) return "";
      dir = home + dir.substr(5);
    }
    // A pictures folder set to the home folder itself means "none" to the XDG tools.
    if (dir.empty() || dir.front() != '/' || fs::path(dir + "/").lexically_normal() == fs::path(home + "/").lexically_normal())
      return "";
    return dir;
  }
  return "";
}

}  // namespace

std::string defaultPhotosDir() {
  std::string home = env("HOME");
  std::string pictures = xdgPicturesDir(home);
  if (pictures.empty() && !home.empty()) pictures = home + "/Pictures";
  return pictures.empty() ? "" : pictures + "/Kestrawin";
}

bool PhotoFolder::isPhotoName(const std::string& name) {
  static const std::regex photo(R"(\d{4}-\d{2}-\d{2}_\d{2}-\d{2}-\d{2}(_\d+)?\.png)");
  return std::regex_match(name, photo);
}

std::string PhotoFolder::stampOf(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d_%H-%M-%S", &local);
  return text;
}

namespace {

// A photo's name as its date and time and its number within that second ("_2" and on; 1
// without one), so "_10" comes after "_2".
std::pair<std::string, long> nameOrder(const std::string& name) {
  const size_t stampLength = std::string("2027-01-03_09-41-07").size();
  const size_t dot = name.rfind('.');
  long number = dot > stampLength ? std::strtol(name.c_str() + stampLength + 1, nullptr, 10) : 1;
  return {name.substr(0, stampLength), number};
}

}  // namespace

// Oldest first by the time each file was written; photos written at the same moment by
// their names. The time a name says cannot be trusted: the clock may have been set back.
std::vector<std::string> PhotoFolder::photos() const {
  struct Photo {
    fs::file_time_type written;
    std::pair<std::string, long> order;
    std::string name;
  };
  std::vector<Photo> found;
  std::error_code ec;
  for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    std::error_code fileError;
    if (!isPhotoName(name) || !it->is_regular_file(fileError)) continue;
    found.push_back({it->last_write_time(fileError), nameOrder(name), name});
  }
  std::sort(found.begin(), found.end(), [](const Photo& a, const Photo& b) {
    return std::tie(a.written, a.order) < std::tie(b.written, b.order);
  });
  std::vector<std::string> names;
  for (const Photo& p : found) names.push_back(p.name);
  return names;
}

std::string PhotoFolder::keep(const std::string& source, std::time_t when) const {
  std::error_code ec;
  fs::create_directories(dir_, ec);
  const std::string stamp = stampOf(when);
  fs::path target = fs::path(dir_) / (stamp + ".png");
  for (int n = 2; fs::exists(target, ec); ++n) target = fs::path(dir_) / (stamp + "_" + std::to_string(n) + ".png");
  // Written beside its name and renamed, so a full disk never leaves half a photo.
  fs::path partial = target;
  partial += ".part";
  if (!ec) fs::copy_file(source, partial, fs::copy_options::overwrite_existing, ec);
  if (!ec) fs::rename(partial, target, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(partial, ignored);
    stage::logWrite(stage::LogLevel::Warn, "host", "photo not kept in %s: %s", dir_.c_str(), ec.message().c_str());
    return "";
  }
  removeOldest(target.filename().string());
  stage::logWrite(stage::LogLevel::Info, "host", "photo kept: %s", target.c_str());
  return target.string();
}

void PhotoFolder::removeOldest(const std::string& justKept) const {
  std::vector<std::string> names = photos();
  std::error_code ec;
  size_t left = names.size();
  for (size_t i = 0; i < names.size() && left > size_t(kept_); ++i) {
    if (names[i] == justKept) continue;
    fs::remove(fs::path(dir_) / names[i], ec);
    --left;
  }
}

}  // namespace kestrawin
