// host.cpp: the desktop side of the host hooks.
// Holds: the record of opened addresses, the installable URL opener and exit handler,
//        the parents' gate and guide settings, whether store pages open, the photo keeper,
//        the photo album and the package progress.
//        Addresses are only logged, recorded and handed to an installed opener; nothing
//        here starts a process or a shell. The exit writes the stored settings through
//        first.
// Depends on: stage/host.h, stage/user_default.h, the core log.
#include "stage/host.h"

#include <cstdlib>
#include <mutex>

#include "stage/log.h"
#include "stage/user_default.h"

namespace stage::host {
namespace {

struct HostState {
  std::mutex mutex;
  std::vector<std::string> opened;
  std::function<void(const std::string&)> opener;
  std::function<void()> exitHandler;
  std::function<void(const std::string&)> photoKeeper;
  std::function<float(const std::string&)> packageProgress;
  bool parentalGate = false;
  bool guide = false;
  bool storePagesOpen = true;
  bool inBrowser = false;
  PhotoAlbum album;
};

HostState& state() {
  static HostState shared;
  return shared;
}

// One field of the shared state, written or read under its lock.
template <class T>
void put(T HostState::*field, T value) {
  std::lock_guard lock(state().mutex);
  state().*field = std::move(value);
}

template <class T>
T get(T HostState::*field) {
  std::lock_guard lock(state().mutex);
  return state().*field;
}

}  // namespace

void openURL(const std::string& url) {
  std::function<void(const std::string&)> opener;
  {
    std::lock_guard lock(state().mutex);
    state().opened.push_back(url);
    opener = state().opener;
  }
  STAGE_LOG("open URL: %s", url.c_str());
  if (opener) opener(url);
}

const std::vector<std::string>& openedURLs() { return state().opened; }

void clearOpenedURLs() {
  std::lock_guard lock(state().mutex);
  state().opened.clear();
}

void setURLOpener(std::function<void(const std::string&)> opener) {
  put(&HostState::opener, std::move(opener));
}

void setExitHandler(std::function<void()> handler) {
  put(&HostState::exitHandler, std::move(handler));
}

void exitProcess() {
  std::function<void()> handler = get(&HostState::exitHandler);
  STAGE_LOG("exit process");
  UserDefault::flushInstance();
  if (handler) {
    handler();
    return;
  }
  std::exit(0);
}

void setParentalGate(bool on) { put(&HostState::parentalGate, on); }

bool parentalGateOn() { return get(&HostState::parentalGate); }

void setGuide(bool on) { put(&HostState::guide, on); }

bool guideOn() { return get(&HostState::guide); }

void setPhotoKeeper(std::function<void(const std::string&)> keeper) {
  put(&HostState::photoKeeper, std::move(keeper));
}

void keepPhoto(const std::string& path) {
  std::function<void(const std::string&)> keeper = get(&HostState::photoKeeper);
  if (keeper) keeper(path);
}

void setInBrowser(bool inBrowser) { put(&HostState::inBrowser, inBrowser); }

bool inBrowser() { return get(&HostState::inBrowser); }

void setStorePagesOpen(bool open) { put(&HostState::storePagesOpen, open); }

bool storePagesOpen() { return get(&HostState::storePagesOpen); }

void setPhotoAlbum(PhotoAlbum album) { put(&HostState::album, std::move(album)); }

PhotoAlbum photoAlbum() { return get(&HostState::album); }

bool hasPhotoAlbum() {
  std::lock_guard lock(state().mutex);
  return bool(state().album.photos);
}

void setPackageProgress(std::function<float(const std::string&)> progress) {
  put(&HostState::packageProgress, std::move(progress));
}

// Called outside the lock: the host's function may take its time.
float packageProgress(const std::string& name) {
  std::function<float(const std::string&)> progress = get(&HostState::packageProgress);
  return progress ? progress(name) : 1.0f;
}

}  // namespace stage::host
