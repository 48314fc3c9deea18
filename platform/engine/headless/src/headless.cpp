// headless.cpp: the windowless driver.
// Holds: Headless — set-up, virtual-time frames, node lookup (findNode over the
//        running scene) and input injected through GLView and the
//        event dispatcher.
// Depends on: headless.h, the core.
#include "stage/headless.h"

#include <cmath>
#include <utility>

#include "stage/log.h"
#include "stage/node_find.h"

namespace stage {

// Resets the shared director before fetching it, so creating a second Headless also replaces the
// state the first one was driving.
Headless::Headless(Size frameSize) {
  Director::reset();
  Director* director = Director::getInstance();
  GLView* glview = GLView::createWithRect("headless", Rect(Vec2::ZERO, frameSize));
  glview->setDesignResolutionSize(960, 640, ResolutionPolicy::ExactFit);
  director->setOpenGLView(glview);
  director->setAnimationInterval(kFrame);
  director->setDisplayStats(false);
}

// The same fixed step feeds the main loop and the elapsed total, so virtual time never depends on
// the wall clock.
void Headless::step() {
  Director::getInstance()->mainLoop(float(kFrame));
  elapsed_ += kFrame;
  ++frames_;
}

void Headless::frames(unsigned n) {
  for (unsigned i = 0; i < n; ++i) step();
}

// The negated test also turns away NaN. Rounding can give no frame at all: 0.01 s is 0.3 of a
// frame and steps none, 0.04 s is 1.2 and steps one.
void Headless::advance(double seconds) {
  if (!(seconds > 0)) return;
  frames(unsigned(std::lround(seconds / kFrame)));
}

Node* Headless::find(const std::string& nameOrPath) const {
  return findNode(Director::getInstance()->getRunningScene(), nameOrPath);
}

Vec2 Headless::centreOf(const Node* node) {
  const Size s = node->getContentSize();
  return node->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
}

Node* Headless::findOrLog(const std::string& name) const {
  Node* node = find(name);
  if (!node) logWrite(LogLevel::Warn, "headless", "no node '%s' in the running scene", name.c_str());
  return node;
}

// Design y runs up and view y runs down, hence the subtraction from the frame height. With a 480 ×
// 320 frame, scales of 0.5 and no viewport offset, (100, 100) becomes (50, 270).
Vec2 Headless::designToView(Vec2 design) const {
  GLView* v = view();
  if (!v) return design;
  const Rect vp = v->getViewPortRect();
  return Vec2(design.x * v->getScaleX() + vp.origin.x, v->getFrameSize().height - (design.y * v->getScaleY() + vp.origin.y));
}

// True means the node was found, not that it took the touch.
bool Headless::tap(const std::string& name) {
  Node* node = findOrLog(name);
  if (node) tapAt(centreOf(node));
  return node != nullptr;
}

void Headless::tapAt(Vec2 design) {
  pressAt(design);
  release();
}

bool Headless::press(const std::string& name) {
  Node* node = findOrLog(name);
  if (node) pressAt(centreOf(node));
  return node != nullptr;
}

// A touch still held is ended first, so kTouchId never begins twice without an end between.
void Headless::pressAt(Vec2 design) {
  if (pressed_) release();
  if (!view()) return;
  last_ = designToView(design);
  pressed_ = true;
  view()->handleTouchBegin(kTouchId, last_.x, last_.y);
}

bool Headless::move(const std::string& name) {
  Node* node = findOrLog(name);
  if (node) moveAt(centreOf(node));
  return node != nullptr;
}

void Headless::moveAt(Vec2 design) {
  if (!pressed_ || !view()) return;
  last_ = designToView(design);
  view()->handleTouchMove(kTouchId, last_.x, last_.y);
}

// The flag is cleared before dispatch, so a handler that calls release() again sends no second
// end.
void Headless::release() {
  if (!pressed_) return;
  pressed_ = false;
  if (view()) view()->handleTouchEnd(kTouchId, last_.x, last_.y);
}

// No frame is stepped between the two events.
void Headless::key(KeyCode code) {
  EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
  EventKeyboard down(code, true);
  dispatcher->dispatchEvent(&down);
  EventKeyboard up(code, false);
  dispatcher->dispatchEvent(&up);
}

}  // namespace stage
