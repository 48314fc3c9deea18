// photo_folder_test.cpp: the desktop host's copies of the child's photos — named by date
// and time, at most the bound kept with the oldest written removed first (never the photo
// just kept; by name within one moment), other files left alone,
// a folder that cannot take the photo one log line and nothing else; the default folder.
// Depends on: photo_folder.h, stage/log.h.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "photo_folder.h"
#include "stage/log.h"

namespace fs = std::filesystem;
using kestrawin::PhotoFolder;

namespace {

void write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

std::string read(const fs::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A moment in local time.
std::time_t at(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900, t.tm_mon = month - 1, t.tm_mday = day;
  t.tm_hour = hour, t.tm_min = minute, t.tm_sec = second, t.tm_isdst = -1;
  return std::mktime(&t);
}

class PhotoFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/kestrawin-photos-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    photo_ = root_ / "data" / "GalleryImageName.png";
    write(photo_, "photo 1");
    stage::setLogSink([this](stage::LogLevel level, const std::string&, const std::string& message) {
      logs_.push_back({level, message});
    });
  }
  void TearDown() override {
    stage::setLogSink({});
    std::error_code ec;
    fs::permissions(root_ / "locked", fs::perms::owner_all, ec);
    fs::remove_all(root_, ec);
  }
  size_t logged(stage::LogLevel level) const {
    size_t n = 0;
    for (const auto& [l, m] : logs_) n += l == level;
    return n;
  }
  fs::path root_, photo_;
  std::vector<std::pair<stage::LogLevel, std::string>> logs_;
};

}  // namespace

TEST_F(PhotoFolderTest, EachPhotoIsCopiedUnderItsDateAndTimeAndTheCopyIsLogged) {
  PhotoFolder folder((root_ / "Pictures" / "Kestrawin").string());
  std::string kept = folder.keep(photo_.string(), at(2027, 1, 3, 9, 41, 7));
  EXPECT_EQ(kept, (root_ / "Pictures/Kestrawin/2027-01-03_09-41-07.png").string());
  EXPECT_EQ(read(kept), "photo 1");
  ASSERT_EQ(logs_.size(), 1u);
  EXPECT_EQ(logs_[0], std::make_pair(stage::LogLevel::Info, "photo kept: " + kept));

  // Two more in the same second keep their own names, in the order they were taken.
  write(photo_, "photo 2");
  folder.keep(photo_.string(), at(2027, 1, 3, 9, 41, 7));
  write(photo_, "photo 3");
  folder.keep(photo_.string(), at(2027, 1, 3, 9, 41, 7));
  EXPECT_EQ(folder.photos(), (std::vector<std::string>{"2027-01-03_09-41-07.png", "2027-01-03_09-41-07_2.png",
                                                        "2027-01-03_09-41-07_3.png"}));
  EXPECT_EQ(read(root_ / "Pictures/Kestrawin/2027-01-03_09-41-07_3.png"), "photo 3");
}

TEST_F(PhotoFolderTest, AtMostTheBoundIsKeptTheOldestRemovedFirstAndOtherFilesLeftAlone) {
  const fs::path dir = root_ / "photos";
  write(dir / "holiday.png", "the user's own");
  write(dir / "2020-01-01_00-00-00.png.part", "a copy cut short earlier");
  PhotoFolder folder(dir.string(), 3);
  for (int minute = 0; minute < 5; ++minute) folder.keep(photo_.string(), at(2027, 1, 3, 10, minute, 0));
  EXPECT_EQ(folder.photos(), (std::vector<std::string>{"2027-01-03_10-02-00.png", "2027-01-03_10-03-00.png",
                                                        "2027-01-03_10-04-00.png"}));
  EXPECT_TRUE(fs::exists(dir / "holiday.png"));
  EXPECT_TRUE(fs::exists(dir / "2020-01-01_00-00-00.png.part"));
  EXPECT_EQ(kestrawin::kPhotosKept, 50);
}

// Oldest by the time the file was written, whatever its name says (a clock that was ahead
// or set back), and never the photo just kept.
TEST_F(PhotoFolderTest, TheOldestWrittenIsRemovedNeverThePhotoJustKept) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, int>> kept;  // a photo, written this many hours from now
    std::string removed;
  };
  const std::vector<Case> cases = {
      {"names after the clock's time",
       {{"2099-12-31_00-00-00.png", -3}, {"2099-01-01_00-00-00.png", -1}, {"2098-06-01_00-00-00.png", -2}},
       "2099-12-31_00-00-00.png"},
      {"written after the clock's time (set back since)",
       {{"2020-01-01_00-00-02.png", 3}, {"2020-01-01_00-00-00.png", 1}, {"2020-01-01_00-00-01.png", 2}},
       "2020-01-01_00-00-00.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = root_ / "photos" / c.name;
    for (const auto& [name, hours] : c.kept) {
      write(dir / name, "an earlier photo");
      fs::last_write_time(dir / name, fs::file_time_type::clock::now() + std::chrono::hours(hours));
    }
    logs_.clear();
    std::string kept = PhotoFolder(dir.string(), 3).keep(photo_.string(), at(2027, 1, 3, 12, 0, 0));
    EXPECT_EQ(read(kept), "photo 1");
    EXPECT_EQ(PhotoFolder(dir.string()).photos().size(), 3u);
    EXPECT_FALSE(fs::exists(dir / c.removed));
    ASSERT_EQ(logs_.size(), 1u);
    EXPECT_EQ(logs_[0].second, "photo kept: " + kept);
  }
}

// Photos written at the same moment go by their names' time and number: "_10" after "_2".
TEST_F(PhotoFolderTest, PhotosWrittenAtOneMomentGoByTheNumberInTheirName) {
  const fs::path dir = root_ / "photos";
  const auto moment = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (const char* name : {"2027-01-03_09-41-07_10.png", "2027-01-03_09-41-07_2.png", "2027-01-03_09-41-06.png",
                           "2027-01-03_09-41-07.png", "2027-01-03_09-41-07_3.png"}) {
    write(dir / name, "a photo");
    fs::last_write_time(dir / name, moment);
  }
  EXPECT_EQ(PhotoFolder(dir.string()).photos(),
            (std::vector<std::string>{"2027-01-03_09-41-06.png", "2027-01-03_09-41-07.png", "2027-01-03_09-41-07_2.png",
                                      "2027-01-03_09-41-07_3.png", "2027-01-03_09-41-07_10.png"}));
}

// A folder that cannot be made or written: no file, one warning, and the next photo is
// tried again.
TEST_F(PhotoFolderTest, AFolderThatCannotTakeThePhotoCostsOneLogLine) {
  write(root_ / "a-file", "not a folder");
  fs::create_directories(root_ / "locked");
  fs::permissions(root_ / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  struct Case {
    const char* name;
    fs::path dir;
    bool needsNonRoot;
  };
  for (const Case& c : std::vector<Case>{{"under a file", root_ / "a-file" / "Kestrawin", false},
                                         {"read-only", root_ / "locked", true}}) {
    SCOPED_TRACE(c.name);
    if (c.needsNonRoot && geteuid() == 0) continue;  // root writes into read-only folders
    logs_.clear();
    PhotoFolder folder(c.dir.string());
    EXPECT_EQ(folder.keep(photo_.string(), at(2027, 1, 3, 11, 0, 0)), "");
    EXPECT_TRUE(folder.photos().empty());
    ASSERT_EQ(logs_.size(), 1u);
    EXPECT_EQ(logs_[0].first, stage::LogLevel::Warn);
    EXPECT_EQ(logs_[0].second.rfind("photo not kept in " + c.dir.string() + ": ", 0), 0u) << logs_[0].second;
  }
  // A photo that vanished before the copy is the same one line.
  logs_.clear();
  EXPECT_EQ(PhotoFolder((root_ / "ok").string()).keep((root_ / "gone.png").string(), 0), "");
  EXPECT_EQ(logged(stage::LogLevel::Warn), 1u);
}

// The pictures folder from the user's XDG folders, else ~/Pictures; "Kestrawin" under it.
TEST_F(PhotoFolderTest, TheDefaultFolderIsTheUsersPicturesFolder) {
  const std::string home = (root_ / "home").string();
  struct Case {
    const char* name;
    const char* userDirs;  // null: no user-dirs.dirs
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"no XDG folders", nullptr, home + "/Pictures/Kestrawin"},
      {"an XDG pictures folder", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", home + "/Bilder/Kestrawin"},
      {"an absolute one", "XDG_PICTURES_DIR=\"/srv/pictures\"\n", "/srv/pictures/Kestrawin"},
      {"set to the home folder itself (none)", "XDG_PICTURES_DIR=\"$HOME/\"\n", home + "/Pictures/Kestrawin"},
      {"a line that does not parse", "XDG_PICTURES_DIR=$HOME/Bilder\n", home + "/Pictures/Kestrawin"},
  };
  const char* oldHome = std::getenv("HOME");
  const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
  std::string savedHome = oldHome ? oldHome : "", savedConfig = oldConfig ? oldConfig : "";
  setenv("HOME", home.c_str(), 1);
  unsetenv("XDG_CONFIG_HOME");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ec;
    fs::remove(fs::path(home) / ".config/user-dirs.dirs", ec);
    if (c.userDirs) write(fs::path(home) / ".config/user-dirs.dirs", c.userDirs);
    EXPECT_EQ(kestrawin::defaultPhotosDir(), c.expected);
  }
  unsetenv("HOME");
  EXPECT_EQ(kestrawin::defaultPhotosDir(), "");
  if (oldHome) setenv("HOME", savedHome.c_str(), 1);
  if (oldConfig) setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
}
