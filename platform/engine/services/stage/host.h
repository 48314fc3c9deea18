// host.h: what the game asks of the platform host.
// Holds: openURL (through the host; recorded, never passed to a shell), exitProcess
//        (tests intercept it), the record of opened URLs, whether the host asks for the
//        parents' gate before an address is opened, whether the mini-games' guide is on,
//        whether a store address leads anywhere, the photo keeper a host installs to keep a
//        copy of each photo the game writes, the album of the photos it keeps (the
//        parents' album shows it), and how far a screen's package of files has arrived (a
//        host that loads the package in parts).
// Depends on: nothing but the standard library.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace stage::host {

// Opens an address through the host. The desktop host logs it and records it.
void openURL(const std::string& url);
const std::vector<std::string>& openedURLs();
void clearOpenedURLs();
// Handlers installed by a host: URL opener, process exit (default: std::exit(0)).
// exitProcess first writes the stored settings through to their file.
void setURLOpener(std::function<void(const std::string&)> opener);
void setExitHandler(std::function<void()> handler);
void exitProcess();

// Whether the game shows its parents' gate before it opens an address (the host's
// setting; off until a host turns it on).
void setParentalGate(bool on);
bool parentalGateOn();

// Whether the mini-games show again, after a pause, what to touch next (the host's
// setting; off until a host turns it on).
void setGuide(bool on);
bool guideOn();

// Called with the full path of each photo the game has written; a host keeps a copy
// where the user finds it. Without a keeper a photo stays only where the game wrote it.
void setPhotoKeeper(std::function<void(const std::string& path)> keeper);
void keepPhoto(const std::string& path);

// Whether the game runs in a web page (the web host says so): what it keeps, and where,
// differs from an installed app's.
void setInBrowser(bool inBrowser);
bool inBrowser();

// Whether a store address ("market://...") leads anywhere on this host (default: yes).
// A host that can open neither the store nor the maker's web page says no, and the game
// then shows no button that would open one.
void setStorePagesOpen(bool open);
bool storePagesOpen();

// The photos a host keeps, for the parents' album. `photos` lists the full paths the game
// can load them from, oldest first; `remove` takes one away for good; `save` and `share`
// hand one to the user (a download, the system's share sheet) and are empty where the
// host offers no such thing. No album (the default) when `photos` is empty.
struct PhotoAlbum {
  std::function<std::vector<std::string>()> photos;
  std::function<void(const std::string& path)> remove;
  std::function<void(const std::string& path)> save;
  std::function<void(const std::string& path)> share;
};
void setPhotoAlbum(PhotoAlbum album);
PhotoAlbum photoAlbum();
bool hasPhotoAlbum();

// How far the files of package `name` have arrived: 1 when they are all there (always, for
// a host that installs none: the whole package is on disk), 0 to 1 while they come, below 0
// while their download has failed (the host offers a retry).
void setPackageProgress(std::function<float(const std::string& name)> progress);
float packageProgress(const std::string& name);

}  // namespace stage::host
