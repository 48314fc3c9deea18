// host.h: what the game asks of the platform host.
// Holds: openURL (through the host; recorded, never passed to a shell), exitProcess
//        (tests intercept it), the record of opened URLs, whether the host asks for the
//        parents' gate before an address is opened, and the photo keeper a host installs
//        to keep a copy of each photo the game writes, and how far a screen's package of
//        files has arrived (a host that loads the package in parts).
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

// Called with the full path of each photo the game has written; a host keeps a copy
// where the user finds it. Without a keeper a photo stays only where the game wrote it.
void setPhotoKeeper(std::function<void(const std::string& path)> keeper);
void keepPhoto(const std::string& path);

// How far the files of package `name` have arrived: 1 when they are all there (always, for
// a host that installs none: the whole package is on disk), 0 to 1 while they come, below 0
// while their download has failed (the host offers a retry).
void setPackageProgress(std::function<float(const std::string& name)> progress);
float packageProgress(const std::string& name);

}  // namespace stage::host
