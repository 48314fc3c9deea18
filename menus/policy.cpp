// policy.cpp: the start-up defaults and the hand-over to the splash screen.
// Depends on: menus/policy.h, framework/settings_keys.h, stage core (actions, director),
//        menus/splash.h (the next screen).
#include "menus/policy.h"

#include "framework/settings_keys.h"
#include "menus/splash.h"
#include "stage/action.h"
#include "stage/director.h"

bool Policy::init() {
  if (!loadAd::init()) return false;
  stage::Director::getInstance()->getTextureCache()->removeAllTextures();
  settings::writeStartupDefaults();
  return true;
}

void Policy::onEnterTransitionDidFinish() {
  loadAd::onEnterTransitionDidFinish();
  runAction(stage::Sequence::create(stage::DelayTime::create(kHandOverDelay),
                                    stage::CallFunc::create([this] { runScene(Splash::createScene()); })));
}
