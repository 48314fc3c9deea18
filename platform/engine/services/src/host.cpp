// host.cpp: the desktop side of the host hooks.
// Holds: the record of opened addresses, the installable URL opener and exit handler,
//        the parents' gate setting, the photo keeper and the package progress.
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
};

HostState& state() {
  static HostState shared;
  return shared;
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
  std::lock_guard lock(state().mutex);
  state().opener = std::move(opener);
}

void setExitHandler(std::function<void()> handler) {
  std::lock_guard lock(state().mutex);
  state().exitHandler = std::move(handler);
}

void exitProcess() {
  std::function<void()> handler;
  {
    std::lock_guard lock(state().mutex);
    handler = state().exitHandler;
  }
  STAGE_LOG("exit process");
  UserDefault::flushInstance();
  if (handler) {
    handler();
    return;
  }
  std::exit(0);
}

void setParentalGate(bool on) {
  std::lock_guard lock(state().mutex);
  state().parentalGate = on;
}

bool parentalGateOn() {
  std::lock_guard lock(state().mutex);
  return state().parentalGate;
}

void setPhotoKeeper(std::function<void(const std::string&)> keeper) {
  std::lock_guard lock(state().mutex);
  state().photoKeeper = std::move(keeper);
}

void keepPhoto(const std::string& path) {
  std::function<void(const std::string&)> keeper;
  {
    std::lock_guard lock(state().mutex);
    keeper = state().photoKeeper;
  }
  if (keeper) keeper(path);
}

void setPackageProgress(std::function<float(const std::string&)> progress) {
  std::lock_guard lock(state().mutex);
  state().packageProgress = std::move(progress);
}

float packageProgress(const std::string& name) {
  std::function<float(const std::string&)> progress;
  {
    std::lock_guard lock(state().mutex);
    progress = state().packageProgress;
  }
  return progress ? progress(name) : 1.0f;
}

}  // namespace stage::host
