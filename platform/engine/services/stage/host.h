// host.h: what the game asks of the platform host.
// Holds: openURL (through the host; recorded, never passed to a shell), exitProcess
//        (tests intercept it), the record of opened URLs, whether the host asks for the
//        parents' gate before an address is opened, whether the mini-games' guide is on,
//        and the photo keeper a host installs
//        to keep a copy of each photo the game writes.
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

}  // namespace stage::host
