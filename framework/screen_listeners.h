// screen_listeners.h: the input listeners a screen registers for itself, in one call.
// Holds: listenToTouchesAndAcceleration(screen) — the accelerometer switched on and an
//        acceleration listener bound to the screen's onAcceleration, then a one-by-one
//        touch listener bound to its onTouchBegan / onTouchMoved / onTouchEnded /
//        onTouchCancelled (the full screens: main menu, level map, mini-games);
//        listenToTouchBegan(screen) — a one-by-one touch listener bound to onTouchBegan
//        alone (the overlays, which test whole touches and never follow the finger).
//        Touch listeners swallow the touches they take; all are added at the screen's
//        scene-graph priority (so a screen drawn above another is asked first), and the
//        touch listener is returned for screens that keep it.
//        listenToKeyReleased(screen, priority) — a keyboard listener bound to
//        onKeyReleased at a fixed priority (the back key of the exit dialogs).
// Depends on: stage/device.h, stage/director.h, stage/event.h.
#pragma once
#include "stage/device.h"
#include "stage/director.h"
#include "stage/event.h"

namespace screenlisteners {

inline stage::EventDispatcher* dispatcher() { return stage::Director::getInstance()->getEventDispatcher(); }

// A one-by-one touch listener that swallows what it takes and asks the screen's
// onTouchBegan whether to take a touch; not yet registered.
template <class Screen>
stage::EventListenerTouchOneByOne* swallowingTouchListener(Screen* screen) {
  auto* touch = stage::EventListenerTouchOneByOne::create();
  touch->setSwallowTouches(true);
  touch->onTouchBegan = [screen](stage::Touch* t, stage::Event* e) { return screen->onTouchBegan(t, e); };
  return touch;
}

template <class Screen>
stage::EventListenerTouchOneByOne* listenToTouchBegan(Screen* screen) {
  stage::EventListenerTouchOneByOne* touch = swallowingTouchListener(screen);
  dispatcher()->addEventListenerWithSceneGraphPriority(touch, screen);
  return touch;
}

template <class Screen>
stage::EventListenerTouchOneByOne* listenToTouchesAndAcceleration(Screen* screen) {
  stage::Device::setAccelerometerEnabled(true);
  dispatcher()->addEventListenerWithSceneGraphPriority(
      stage::EventListenerAcceleration::create(
          [screen](stage::Acceleration* acc, stage::Event* e) { screen->onAcceleration(acc, e); }),
      screen);
  stage::EventListenerTouchOneByOne* touch = swallowingTouchListener(screen);
  touch->onTouchMoved = [screen](stage::Touch* t, stage::Event* e) { screen->onTouchMoved(t, e); };
  touch->onTouchEnded = [screen](stage::Touch* t, stage::Event* e) { screen->onTouchEnded(t, e); };
  touch->onTouchCancelled = [screen](stage::Touch* t, stage::Event* e) { screen->onTouchCancelled(t, e); };
  dispatcher()->addEventListenerWithSceneGraphPriority(touch, screen);
  return touch;
}

// A keyboard listener bound to the screen's onKeyReleased, at a fixed priority: it is not
// tied to the scene graph, so the screen removes it itself when it goes.
template <class Screen>
stage::EventListenerKeyboard* listenToKeyReleased(Screen* screen, int fixedPriority) {
  auto* keys = stage::EventListenerKeyboard::create();
  keys->onKeyReleased = [screen](stage::KeyCode key, stage::Event* e) { screen->onKeyReleased(key, e); };
  dispatcher()->addEventListenerWithFixedPriority(keys, fixedPriority);
  return keys;
}

}  // namespace screenlisteners
