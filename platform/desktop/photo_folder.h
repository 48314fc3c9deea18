// photo_folder.h: the desktop host's copies of the child's photos.
// Holds: kPhotosKept (the bound), defaultPhotosDir (the user's pictures folder, from
//        $XDG_CONFIG_HOME/user-dirs.dirs or ~/Pictures, with "Kestrawin" under it), and
//        PhotoFolder — keep(source, when) copies a photo the game has written into the
//        folder, named by its local date and time ("2027-01-03_09-41-07.png", "_2" and on
//        for a second photo in the same second), then removes the oldest kept photos
//        beyond the bound (oldest by the time the file was written, then by name; never
//        the photo just kept). Only files named that way are counted or removed; anything
//        else in the folder is left alone. A folder that cannot be made or written (full,
//        read-only) costs one log line and nothing else.
// Depends on: the standard library, stage/log.h.
#pragma once
#include <ctime>
#include <string>
#include <vector>

namespace kestrawin {

inline constexpr int kPhotosKept = 50;

// Empty when neither the pictures folder nor a home folder is known.
std::string defaultPhotosDir();

class PhotoFolder {
 public:
  explicit PhotoFolder(std::string dir, int kept = kPhotosKept) : dir_(std::move(dir)), kept_(kept) {}

  // The path written, or "" when the photo could not be kept (logged).
  std::string keep(const std::string& source, std::time_t when) const;
  // The kept photos' file names, oldest first: by the time each was written, then by
  // date, time and number in the name.
  std::vector<std::string> photos() const;
  const std::string& dir() const { return dir_; }

  // Whether a file name is one this folder gave a photo.
  static bool isPhotoName(const std::string& name);
  // "2027-01-03_09-41-07" for a moment, in local time.
  static std::string stampOf(std::time_t when);

 private:
  // Removes the oldest photos beyond the bound, never the one just kept.
  void removeOldest(const std::string& justKept) const;
  std::string dir_;
  int kept_;
};

}  // namespace kestrawin
