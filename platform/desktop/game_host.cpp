// game_host.cpp: starting the game on a GL context, drawing frames, tearing down.
// Depends on: game_host.h, photo_folder.h, runner/node_lookup.h, runner/observations.h,
//        stage/director.h, stage/file_utils.h, stage/host.h, stage/log.h,
//        stage/user_default.h, bridge/ndk_helper.h.
#include "game_host.h"

#include <ctime>
#include <filesystem>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "bridge/ndk_helper.h"
#include "host_options.h"
#include "photo_folder.h"
#include "runner/node_lookup.h"
#include "runner/observations.h"
#include "stage/director.h"
#include "stage/file_utils.h"
#include "stage/host.h"
#include "stage/log.h"
#include "stage/user_default.h"

namespace kestrawin {

namespace {

// Pictures come and go in blocks of hundreds of kilobytes (decoded rows, the GL driver's
// copies of textures). Blocks from 256 KB on are mapped from the system and go back to it
// when freed; by default glibc raises that threshold as such blocks are freed, and later
// ones then leave holes in the heap that stay resident after their screen has gone.
void keepLargeBlocksMapped() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

}  // namespace

std::string webAddressFor(const std::string& address, const std::string& makerPage) {
  if (isWebAddress(address)) return address;
  if (address.rfind("market://", 0) == 0 && isWebAddress(makerPage)) return makerPage;
  return "";
}

std::unique_ptr<GameHost> GameHost::start(const GameHostConfig& config, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return nullptr;
  };
  if (!config.makeApplication) return fail("no application to start");
  if (!config.assetsDir.empty()) stage::FileUtils::getInstance()->setDefaultResourceRootPath(config.assetsDir);

  keepLargeBlocksMapped();
  std::unique_ptr<GameHost> host(new GameHost());
  host->app_ = config.makeApplication();
  if (!host->app_) return fail("the application could not be made");
  host->app_->initGLContextAttrs();

  stage::GLContext::Options options;
  options.width = config.width;
  options.height = config.height;
  options.headless = config.headless;
  options.title = config.title;
  std::string why;
  host->context_ = stage::GLContext::create(options, &why);
  if (!host->context_) return fail("no GL context: " + why);
  int w = 0, h = 0;
  host->context_->drawableSize(&w, &h);

  stage::Director* director = stage::Director::getInstance();
  host->view_ = director->getOpenGLView();
  if (!host->view_) {
    host->view_ = stage::GLView::create("thisGame");
    director->setOpenGLView(host->view_);
  }
  host->view_->retain();
  host->view_->setFrameSize(float(w), float(h));
  host->renderer_ = std::make_unique<stage::GLRenderer>(w, h);
  director->setRenderer(host->renderer_.get());

  host->ads_ = config.ads;
  host->setParentalGate(config.gate);
  host->setGuide(config.guide);
  host->keepPhotosIn(config.photosDir);
  host->routeAddresses(config);
  auto onMessage = config.onMessage;
  GameHost* self = host.get();
  NDKHelper::setOutgoingReceiver([onMessage, self](const std::string& json) {
    stage::logWrite(stage::LogLevel::Debug, "host", "message to the host: %s", json.c_str());
    if (onMessage) onMessage(json);
    self->answer(json);
  });

  if (!host->app_->applicationDidFinishLaunching()) return fail("the game did not finish launching");
  return host;
}

GameHost::~GameHost() {
  NDKHelper::setOutgoingReceiver({});
  stage::host::setParentalGate(false);
  stage::host::setGuide(false);
  stage::host::setPhotoKeeper({});
  stage::host::setPhotoAlbum({});
  stage::host::setURLOpener({});
  stage::host::setStorePagesOpen(true);
  if (context_) context_->makeCurrent();  // GL names die with the scenes, in their context
  stage::Director::reset();
  delete app_;
  stage::Director::getInstance()->setRenderer(nullptr);
  renderer_.reset();
  if (view_) view_->release();
  context_.reset();
}

void GameHost::setParentalGate(bool on) { stage::host::setParentalGate(on); }

void GameHost::setGuide(bool on) { stage::host::setGuide(on); }

// The folder is the album too: the file manager already shows it, so the album offers
// no save or share, only removing a photo.
void GameHost::keepPhotosIn(const std::string& dir) {
  if (dir.empty()) {
    stage::host::setPhotoKeeper({});
    stage::host::setPhotoAlbum({});
    return;
  }
  stage::logWrite(stage::LogLevel::Info, "host", "photos are kept in %s (the newest %d)", dir.c_str(), kPhotosKept);
  PhotoFolder folder(dir);
  stage::host::setPhotoKeeper([folder](const std::string& path) { folder.keep(path, std::time(nullptr)); });
  stage::host::PhotoAlbum album;
  album.photos = [folder] {
    std::vector<std::string> paths;
    for (const std::string& name : folder.photos()) paths.push_back(folder.dir() + "/" + name);
    return paths;
  };
  album.remove = [](const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::remove(path, ec) || ec)
      stage::logWrite(stage::LogLevel::Warn, "host", "photo not removed: %s", path.c_str());
    else stage::logWrite(stage::LogLevel::Info, "host", "photo removed: %s", path.c_str());
  };
  stage::host::setPhotoAlbum(std::move(album));
}

// Playing, an address leaves the game for the browser; a store address has no store here
// and goes to the maker's page instead. Without that page nothing would open, so the game
// shows no store buttons.
void GameHost::routeAddresses(const GameHostConfig& config) {
  if (!config.openWebPage) {
    stage::host::setURLOpener({});
    stage::host::setStorePagesOpen(true);
    return;
  }
  stage::host::setStorePagesOpen(isWebAddress(config.makerPage));
  auto open = config.openWebPage;
  std::string makerPage = config.makerPage;
  stage::host::setURLOpener([open, makerPage](const std::string& address) {
    std::string web = webAddressFor(address, makerPage);
    if (web.empty()) {
      stage::logWrite(stage::LogLevel::Info, "host", "not a web address and no maker's page for it: %s not opened",
                      address.c_str());
      return;
    }
    if (web != address)
      stage::logWrite(stage::LogLevel::Info, "host", "store address %s: the maker's page %s opens instead",
                      address.c_str(), web.c_str());
    open(web);
  });
}

// Answers arrive at the start of the next frame, as from a host answering on its own
// thread: after the game has registered what it registers right after sending.
void GameHost::answer(const std::string& json) {
  // An empty reply means that this message gets no answer under the current ad setting.
  std::string reply = adAnswerTo(ads_, scenario::messageName(json));
  if (reply.empty()) return;
  std::lock_guard lock(answersMutex_);
  answers_.push_back(std::move(reply));
}

void GameHost::deliverAnswers() {
  std::vector<std::string> due;
  {
    std::lock_guard lock(answersMutex_);
    // The swap keeps the lock short. If a reply makes the game send another message, answer()
    // takes the same mutex, which would deadlock if it were held during delivery; the new reply
    // waits for the next frame.
    due.swap(answers_);
  }
  for (const std::string& reply : due) {
    stage::logWrite(stage::LogLevel::Debug, "host", "the host answers: %s", reply.c_str());
    NDKHelper::HandleIncoming(reply);
  }
}

void GameHost::noteScreen() {
  std::string name = scenario::screenClassName(stage::Director::getInstance()->getRunningScene());
  // A scene without a name leaves screen_ unchanged, so returning from it to the same screen logs
  // nothing.
  if (name.empty() || name == screen_) return;
  screen_ = name;
  // The full name is kept for comparison and only the last part is logged: "a::b::Menu" gives
  // "Menu".
  size_t colons = name.rfind("::");
  stage::logWrite(stage::LogLevel::Info, "host", "screen: %s",
                  (colons == std::string::npos ? name : name.substr(colons + 2)).c_str());
}

void GameHost::frame(float dt) {
  frameWith([dt] { stage::Director::getInstance()->mainLoop(dt); });
}

void GameHost::frameWith(const std::function<void()>& tick) {
  stage::Director* director = stage::Director::getInstance();
  // Done before the animation check, so replies still arrive while the director is stopped. The
  // tick runs in that case too, but without drawing or swapping.
  deliverAnswers();
  if (!director->isAnimating()) {  // stopped (in the background): nothing new to show
    tick();
    return;
  }
  renderer_->beginFrame();
  tick();
  renderer_->endFrame();
  context_->swap();
  noteScreen();
}

void GameHost::redraw() {
  // Calls drawScene rather than mainLoop, and delivers no answers, so a redraw leaves queued
  // replies for the next frame.
  renderer_->beginFrame();
  stage::Director::getInstance()->drawScene();
  renderer_->endFrame();
  context_->swap();
}

void GameHost::enterBackground() {
  // The application goes first so that settings it writes on the way to the background are
  // included in the flush.
  app_->applicationDidEnterBackground();
  stage::UserDefault::flushInstance();
}

void GameHost::enterForeground() { app_->applicationWillEnterForeground(); }

void GameHost::resize(int width, int height) {
  // An empty size is ignored, and renderer and view both keep their previous one. They are always
  // changed together so that drawing and touch positions agree.
  if (width <= 0 || height <= 0) return;
  renderer_->setFramebufferSize(width, height);
  view_->setFrameSize(float(width), float(height));
}

}  // namespace kestrawin
