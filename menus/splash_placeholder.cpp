// splash_placeholder.cpp: the stand-in for the splash screen.
// Depends on: menus/splash_placeholder.h, stage/director.h.
#include "menus/splash_placeholder.h"

#include "stage/director.h"

bool SplashPlaceholder::init() {
  if (!loadAd::init()) return false;
  stage::Director::getInstance()->getTextureCache()->removeAllTextures();
  return true;
}
