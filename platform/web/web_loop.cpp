// web_loop.cpp: playing in the page — the game on the canvas, driven by the browser's
//        animation frames at the game's own rate (30 a second, on a grid of the animation
//        frames' own timestamps: frame_gate.h). The game is held — no frames, the sound
//        suspended, the clock stopped, the game in the background (stored settings
//        written) — while the page is hidden, while the phone is upright and while the
//        GL context is lost (the page's lifecycle script says the last two); when nothing
//        holds it any more the held time is not played through. A context given back is
//        renewed: every GL object and texture is made again as it is next drawn. Settings
//        live in local storage under "kestrawin."; the writable folder (/data/, the photo)
//        is the page's memory file system. Each photo the game writes is kept in the
//        browser (kestrawin-photos.js: IndexedDB, the newest 50) and the parents' album
//        shows those, with save, delete and, where the browser shares files, share. The
//        parents' gate is on, as playing on the desktop. Web addresses the game opens go
//        to a new tab, store addresses to the maker's page (GameHost). The exit dialog's
//        yes leaves for goodbye.html.
// Depends on: web_host.h, frame_gate.h, game_host.h, runner/node_lookup.h (screen names),
//        stage core, stage services (store, host hooks, browser_storage.h), emscripten.
#include <emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

#include "runner/node_lookup.h"
#include "stage/browser_storage.h"
#include "stage/director.h"
#include "stage/file_utils.h"
#include "stage/host.h"
#include "stage/image.h"
#include "stage/log.h"
#include "stage/user_default.h"
#include "frame_gate.h"
#include "web_host.h"

EM_JS(void, kw_audio_suspend, (int held), {
  if (Module.kwAudio) Module.kwAudio.suspend(!!held);
});

namespace kestrawin::web {

namespace {

constexpr const char* kDataDir = "/data/";
// How long after its start a display frame's work (a game frame's, or the pictures' slices
// between game frames) may go on: the browser shows a frame at the first display frame
// after the callback that drew it returns, so work past a 60 Hz display's 16.7 ms shows
// the game frame one display frame late. The rest is the browser's own.
constexpr double kDisplayFrameWorkS = 0.012;

// What holds the game (any of them): the page's own visibility, and what the page's
// lifecycle script reports (kestrawin_hold).
enum Hold : unsigned { kHidden = 1, kUpright = 2, kContextLost = 4 };

struct Play {
  std::unique_ptr<GameHost> host;
  FrameGate gate;
  unsigned holds = 0;
  bool stopped = false;  // the exit dialog's yes: no more frames
  bool mainMenuSeen = false;
  int frames = 0;
  double gameTime = 0;  // seconds, the sum of the steps played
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

EM_BOOL tick(double stampMs, void*) {
  if (play->stopped) return EM_FALSE;
  if (play->holds || !play->host) return EM_TRUE;
  double interval = stage::Director::getInstance()->getAnimationInterval() * 1000.0;
  GateDecision due = decideFrame(play->gate, stampMs, interval);
  if (!due.draw) {  // a display frame between game frames: the pictures' slices go on in it
    stage::Director::getInstance()->workBetweenFrames(stage::steadySeconds());
    return EM_TRUE;
  }
  followCanvas();
  play->host->frame(float(due.dt));
  play->gameTime += float(due.dt);
  if (++play->frames == 1) logPageTime("first frame");
  play->screen = shortName(scenario::screenClassName(stage::Director::getInstance()->getRunningScene()));
  if (!play->mainMenuSeen && play->screen == "MainMenu") {
    play->mainMenuSeen = true;
    logPageTime("main menu");
  }
  return EM_TRUE;
}

const char* holdName(unsigned reason) {
  return reason == kHidden ? "the page hidden" : reason == kUpright ? "the phone upright" : "the GL context lost";
}

// The game is held while any reason stands, and goes on once none does.
void setHold(unsigned reason, bool on) {
  if (!play || !play->host) return;
  unsigned before = play->holds;
  play->holds = on ? before | reason : before & ~reason;
  if (play->holds == before) return;
  if (on) STAGE_LOG("the game is held: %s", holdName(reason));
  else STAGE_LOG("no longer %s: %s", holdName(reason), play->holds ? "the game is still held" : "the game goes on");
  if (bool(before) == bool(play->holds)) return;
  kw_audio_suspend(play->holds != 0);
  if (play->holds) {
    play->host->enterBackground();
  } else {
    play->gate.fresh = true;  // the held time is not played through
    play->host->enterForeground();
  }
}

// The album's paths are the page's mirror of the browser's store (kPhotosDir + name).
void keepPhotosInTheBrowser() {
  stage::host::setPhotoKeeper([](const std::string& path) { keepPhoto(path); });
  auto nameOf = [](const std::string& path) { return path.substr(path.rfind('/') + 1); };
  stage::host::PhotoAlbum album;
  album.photos = [] {
    std::vector<std::string> paths;
    for (const std::string& name : albumNames()) paths.push_back(kPhotosDir + name);
    return paths;
  };
  album.remove = [nameOf](const std::string& path) { albumAct("remove", nameOf(path)); };
  album.save = [nameOf](const std::string& path) { albumAct("save", nameOf(path)); };
  if (albumCanShare()) album.share = [nameOf](const std::string& path) { albumAct("share", nameOf(path)); };
  stage::host::setPhotoAlbum(std::move(album));
}

void visibility(bool hidden) { setHold(kHidden, hidden); }

}  // namespace

int startWebGame(std::function<stage::Application*()> makeApplication, const std::string& makerPage) {
  mkdir(kDataDir, 0777);
  stage::FileUtils::getInstance()->setWritablePath(kDataDir);
  std::string storePath = std::string(kDataDir) + "UserDefault.sqlite";
  stage::web::keepStoreInLocalStorage(storePath, "kestrawin.");
  stage::UserDefault* store = stage::UserDefault::openAt(storePath);
  // The promotion server is the site's to name (kestrawin-config.json); none keeps the promotion at its defaults.
  std::string promotion = pageSetting("promotion");
  if (promotion.empty()) store->deleteValueForKey("promotionServerAddress");
  else store->setStringForKey("promotionServerAddress", promotion);
  stage::host::setInBrowser(true);
  stage::host::setPackageProgress([](const std::string& name) { return packageProgress(name); });
  stage::host::setExitHandler([] {
    if (play) play->stopped = true;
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
  config.guide = true;            // the hint after a pause, as playing on the desktop
  config.makerPage = makerPage;
  config.openWebPage = openWebPage;
  config.makeApplication = std::move(makeApplication);
  std::string error;
  play->host = GameHost::start(config, &error);
  if (!play->host) {
    STAGE_ERROR("the game did not start: %s", error.c_str());
    return 1;
  }
  keepPhotosInTheBrowser();
  // On the wall clock a fade holds black at its middle until the incoming screen's
  // pictures are decoded in the frames' slices, rather than decoding them in its first frame.
  stage::Director::getInstance()->setHandOverWaitsForEndOfFrameWork(true);
  stage::setImageSliceDeadline(kDisplayFrameWorkS);
  listenForInput(*play->host, visibility);
  emscripten_request_animation_frame_loop(tick, nullptr);
  return 0;
}

}  // namespace kestrawin::web

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* kestrawin_screen() {
  static std::string name;
  name = kestrawin::web::play ? kestrawin::web::play->screen : "";
  return name.c_str();
}

// The page's loader has written a package's files: the folder listings read so far are old.
EMSCRIPTEN_KEEPALIVE void kestrawin_files_added() { stage::FileUtils::getInstance()->setRootUnchanging(true); }

EMSCRIPTEN_KEEPALIVE int kestrawin_frames() { return kestrawin::web::play ? kestrawin::web::play->frames : 0; }

// The game time played so far, in seconds (what the tests' clock reads).
EMSCRIPTEN_KEEPALIVE double kestrawin_game_time() { return kestrawin::web::play ? kestrawin::web::play->gameTime : 0; }

// The page's lifecycle script: 1 the phone upright, 2 the GL context lost; `on` 1 or 0.
EMSCRIPTEN_KEEPALIVE void kestrawin_hold(int what, int on) {
  using namespace kestrawin::web;
  if (what == 1) setHold(kUpright, on != 0);
  else if (what == 2) setHold(kContextLost, on != 0);
}

// The browser gave the GL context back: its objects are made again as they are next drawn.
EMSCRIPTEN_KEEPALIVE void kestrawin_context_restored() {
  using namespace kestrawin::web;
  if (!play || !play->host) return;
  STAGE_LOG("the GL context is back: its objects are made again");
  play->host->context().renew();
}

EMSCRIPTEN_KEEPALIVE void kestrawin_back() {
  if (kestrawin::web::play && kestrawin::web::play->host) kestrawin::web::pressBack();
}

// The page is being left or hidden: everything set so far goes to local storage now.
EMSCRIPTEN_KEEPALIVE void kestrawin_flush() { stage::UserDefault::flushInstance(); }

}  // extern "C"
