// game_application.cpp: the start-up steps, in their fixed order, and the frame loop's
// stop and start around the background.
// Depends on: app/game_application.h, menus/policy.h, framework/settings_keys.h,
//        stage core (director, glview), stage/file_utils.h.
#include "app/game_application.h"

#include "framework/settings_keys.h"
#include "menus/policy.h"
#include "stage/director.h"
#include "stage/file_utils.h"
#include "stage/glview.h"

GameApplication::~GameApplication() = default;

void GameApplication::initGLContextAttrs() {
  stage::GLContextAttrs attrs;
  attrs.redBits = 8;
  attrs.greenBits = 8;
  attrs.blueBits = 8;
  attrs.alphaBits = 8;
  attrs.depthBits = 24;
  attrs.stencilBits = 8;
  stage::GLView::setGLContextAttrs(attrs);
}

bool GameApplication::applicationDidFinishLaunching() {
  stage::Director* director = stage::Director::getInstance();
  stage::GLView* view = director->getOpenGLView();
  if (!view) {
    view = stage::GLView::create(kViewName);
    director->setOpenGLView(view);
  }
  director->setDisplayStats(false);
  director->setAnimationInterval(kFrameInterval);
  view->setDesignResolutionSize(kDesignSize.width, kDesignSize.height, stage::ResolutionPolicy::ExactFit);
  for (const char* path : kSearchPaths) stage::FileUtils::getInstance()->addSearchPath(path);

  stage::Scene* first = Policy::createScene();  // writes the start-up defaults
  settings::isAdLoaded.set(false);
  if (first) director->runWithScene(first);
  return true;
}

void GameApplication::applicationDidEnterBackground() { stage::Director::getInstance()->stopAnimation(); }

void GameApplication::applicationWillEnterForeground() { stage::Director::getInstance()->startAnimation(); }
