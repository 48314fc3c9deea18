// splash_placeholder.cpp: the stand-in for the splash screen — one full-screen picture.
// Depends on: menus/splash_placeholder.h, stage core (director, sprite).
#include "menus/splash_placeholder.h"

#include "stage/director.h"
#include "stage/sprite.h"

bool SplashPlaceholder::init() {
  if (!loadAd::init()) return false;
  stage::Director::getInstance()->getTextureCache()->removeAllTextures();
  if (stage::Sprite* picture = stage::Sprite::create("placeholderSplash.png")) {
    picture->setPosition(480, 320);
    addChild(picture);
  }
  return true;
}
