// host.h: what the game asks of the platform host.
// Holds: openURL (through the host; recorded, never passed to a shell), exitProcess
//        (tests intercept it), and the record of opened URLs.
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

}  // namespace stage::host
