// game_host.cpp: starting the game on a GL context, drawing frames, tearing down.
// Depends on: game_host.h, stage/director.h, stage/file_utils.h, stage/log.h,
//        bridge/ndk_helper.h.
#include "game_host.h"

#include "bridge/ndk_helper.h"
#include "stage/director.h"
#include "stage/file_utils.h"
#include "stage/log.h"

namespace kestrawin {

std::unique_ptr<GameHost> GameHost::start(const GameHostConfig& config, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return nullptr;
  };
  if (!config.makeApplication) return fail("no application to start");
  if (!config.assetsDir.empty()) stage::FileUtils::getInstance()->setDefaultResourceRootPath(config.assetsDir);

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

  auto onMessage = config.onMessage;
  NDKHelper::setOutgoingReceiver([onMessage](const std::string& json) {
    stage::logWrite(stage::LogLevel::Info, "host", "message to the host: %s", json.c_str());
    if (onMessage) onMessage(json);
  });

  if (!host->app_->applicationDidFinishLaunching()) return fail("the game did not finish launching");
  return host;
}

GameHost::~GameHost() {
  NDKHelper::setOutgoingReceiver({});
  if (context_) context_->makeCurrent();  // GL names die with the scenes, in their context
  stage::Director::reset();
  delete app_;
  stage::Director::getInstance()->setRenderer(nullptr);
  renderer_.reset();
  if (view_) view_->release();
  context_.reset();
}

void GameHost::frame(float dt) {
  frameWith([dt] { stage::Director::getInstance()->mainLoop(dt); });
}

void GameHost::frameWith(const std::function<void()>& tick) {
  stage::Director* director = stage::Director::getInstance();
  if (!director->isAnimating()) {  // stopped (in the background): nothing new to show
    tick();
    return;
  }
  renderer_->beginFrame();
  tick();
  renderer_->endFrame();
  context_->swap();
}

void GameHost::redraw() {
  renderer_->beginFrame();
  stage::Director::getInstance()->drawScene();
  renderer_->endFrame();
  context_->swap();
}

void GameHost::resize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  renderer_->setFramebufferSize(width, height);
  view_->setFrameSize(float(width), float(height));
}

}  // namespace kestrawin
