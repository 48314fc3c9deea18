// web_loop.cpp: playing in the page — the game on the canvas, driven by the browser's
//        animation frames at the game's own rate (30 a second: a frame is drawn once its
//        interval has passed, within a small allowance for the display's timing).
//        The page hidden: the game goes to the background (stored settings written, the
//        sound suspended) and no frame runs; shown again, the hidden time is not played
//        through. Settings live in local storage under "kestrawin."; the writable folder
//        (/data/, the photo) is the page's memory file system. Each photo the game writes
//        is offered to the parent to save; the parents' gate is on, as playing on the
//        desktop. Web addresses the game opens go to a new tab. The
//        exit dialog's yes leaves for goodbye.html.
// Depends on: web_host.h, game_host.h, runner/node_lookup.h (screen names), stage core,
//        stage services (store, host hooks, browser_storage.h), emscripten.
#include <emscripten.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

#include "runner/node_lookup.h"
#include "stage/browser_storage.h"
#include "stage/director.h"
#include "stage/file_utils.h"
#include "stage/host.h"
#include "stage/log.h"
#include "stage/user_default.h"
#include "web_host.h"

EM_JS(void, kw_audio_suspend, (int hidden), {
  if (Module.kwAudio) Module.kwAudio.suspend(!!hidden);
});

namespace kestrawin::web {

namespace {

constexpr const char* kDataDir = "/data/";
constexpr double kFrameAllowanceMs = 4;  // a 60 Hz display's frames come about 16.7 ms apart

struct Play {
  std::unique_ptr<GameHost> host;
  double last = 0;
  bool hidden = false;
  bool resetClock = true;
  bool mainMenuSeen = false;
  int frames = 0;
  std::string screen;
};
Play* play = nullptr;

std::string shortName(const std::string& name) {
  size_t colons = name.rfind("::");
  return colons == std::string::npos ? name : name.substr(colons + 2);
}

void followCanvas() {
  int w = 0, h = 0;
  play->host->context().drawableSize(&w, &h);
  stage::GLView* view = play->host->view();
  if (w != int(view->getFrameSize().width) || h != int(view->getFrameSize().height)) play->host->resize(w, h);
}

void tick() {
  if (play->hidden || !play->host) return;
  double now = emscripten_get_now();
  if (play->resetClock) {
    play->last = now - stage::Director::getInstance()->getAnimationInterval() * 1000.0;
    play->resetClock = false;
  }
  double interval = stage::Director::getInstance()->getAnimationInterval() * 1000.0;
  double elapsed = now - play->last;
  if (elapsed < interval - kFrameAllowanceMs) return;
  play->last = now;
  followCanvas();
  play->host->frame(float(std::min(elapsed / 1000.0, 0.25)));  // a stall is not played through at once
  if (++play->frames == 1) logPageTime("first frame");
  play->screen = shortName(scenario::screenClassName(stage::Director::getInstance()->getRunningScene()));
  if (!play->mainMenuSeen && play->screen == "MainMenu") {
    play->mainMenuSeen = true;
    logPageTime("main menu");
  }
}

void visibility(bool hidden) {
  if (!play->host || hidden == play->hidden) return;
  play->hidden = hidden;
  kw_audio_suspend(hidden);
  if (hidden) {
    STAGE_LOG("page hidden: the game goes to the background");
    play->host->enterBackground();
  } else {
    STAGE_LOG("page shown: the game comes back to the foreground");
    play->resetClock = true;
    play->host->enterForeground();
  }
}

}  // namespace

int startWebGame(std::function<stage::Application*()> makeApplication) {
  mkdir(kDataDir, 0777);
  stage::FileUtils::getInstance()->setWritablePath(kDataDir);
  std::string storePath = std::string(kDataDir) + "UserDefault.sqlite";
  stage::web::keepStoreInLocalStorage(storePath, "kestrawin.");
  stage::UserDefault* store = stage::UserDefault::openAt(storePath);
  // The promotion server is the site's to name (kestrawin-config.json); none keeps the promotion at its defaults.
  std::string promotion = pageSetting("promotion");
  if (promotion.empty()) store->deleteValueForKey("promotionServerAddress");
  else store->setStringForKey("promotionServerAddress", promotion);
  stage::host::setPackageProgress([](const std::string& name) { return packageProgress(name); });
  stage::host::setURLOpener([](const std::string& url) {
    if (!openWebPage(url)) STAGE_LOG("not a web address, not opened in the browser: %s", url.c_str());
  });
  stage::host::setExitHandler([] {
    emscripten_cancel_main_loop();
    leaveForGoodbye();
  });

  play = new Play();
  CanvasBox box = canvasBox();
  GameHostConfig config;
  config.width = box.width;
  config.height = box.height;
  config.assetsDir = "/assets";
  config.title = "Kestrawin";
  config.ads = AdAnswers::Empty;  // a host with no ads: no interstitial, no banner
  config.gate = true;             // the parents' gate before anything leaves the game, as playing on the desktop
  config.makeApplication = std::move(makeApplication);
  std::string error;
  play->host = GameHost::start(config, &error);
  if (!play->host) {
    STAGE_ERROR("the game did not start: %s", error.c_str());
    return 1;
  }
  // Each photo the game writes is offered to the parent to save.
  stage::host::setPhotoKeeper([](const std::string& path) { offerPhoto(path); });
  listenForInput(*play->host, visibility);
  emscripten_set_main_loop(tick, 0, EM_FALSE);
  return 0;
}

}  // namespace kestrawin::web

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* kestrawin_screen() {
  static std::string name;
  name = kestrawin::web::play ? kestrawin::web::play->screen : "";
  return name.c_str();
}

EMSCRIPTEN_KEEPALIVE int kestrawin_frames() { return kestrawin::web::play ? kestrawin::web::play->frames : 0; }

EMSCRIPTEN_KEEPALIVE void kestrawin_back() {
  if (kestrawin::web::play && kestrawin::web::play->host) kestrawin::web::pressBack();
}

// The page is being left or hidden: everything set so far goes to local storage now.
EMSCRIPTEN_KEEPALIVE void kestrawin_flush() { stage::UserDefault::flushInstance(); }

}  // extern "C"
