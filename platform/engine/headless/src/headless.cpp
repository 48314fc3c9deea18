// headless.cpp: the windowless driver.
// Holds: Headless — set-up, virtual-time frames, node lookup (of every node a name or
//        path reaches, the topmost drawn) and input injected through GLView and the
//        event dispatcher.
// Depends on: headless.h, the core.
#include "stage/headless.h"

#include <cmath>
#include <unordered_map>
#include <utility>
#include <vector>

#include "stage/log.h"

namespace stage {
namespace {

// Every node of the tree in draw order (children below zero, the node, the rest),
// with its global z, so the last of the highest global z is drawn on top.
void collectInDrawOrder(Node* node, std::vector<Node*>& out) {
  const auto& children = node->getChildren();
  size_t i = 0;
  for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) collectInDrawOrder(children[i], out);
  out.push_back(node);
  for (; i < children.size(); ++i) collectInDrawOrder(children[i], out);
}

std::vector<std::string> splitPath(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t slash = path.find('/', start);
    const size_t end = slash == std::string::npos ? path.size() : slash;
    if (end > start) parts.push_back(path.substr(start, end - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return parts;
}

}  // namespace

Headless::Headless(Size frameSize) {
  Director::reset();
  Director* director = Director::getInstance();
  GLView* glview = GLView::createWithRect("headless", Rect(Vec2::ZERO, frameSize));
  glview->setDesignResolutionSize(960, 640, ResolutionPolicy::ExactFit);
  director->setOpenGLView(glview);
  director->setAnimationInterval(kFrame);
  director->setDisplayStats(false);
}

void Headless::step() {
  Director::getInstance()->mainLoop(float(kFrame));
  elapsed_ += kFrame;
  ++frames_;
}

void Headless::frames(unsigned n) {
  for (unsigned i = 0; i < n; ++i) step();
}

void Headless::advance(double seconds) {
  if (!(seconds > 0)) return;
  frames(unsigned(std::lround(seconds / kFrame)));
}

Node* Headless::find(const std::string& nameOrPath) const {
  Scene* scene = Director::getInstance()->getRunningScene();
  const std::vector<std::string> parts = splitPath(nameOrPath);
  if (!scene || parts.empty()) return nullptr;
  std::vector<Node*> all;
  collectInDrawOrder(scene, all);
  std::unordered_map<const Node*, size_t> drawIndex;
  for (size_t i = 0; i < all.size(); ++i) drawIndex[all[i]] = i;
  auto onTop = [&](const Node* a, const Node* b) {  // is a drawn over b?
    if (a->getGlobalZOrder() != b->getGlobalZOrder()) return a->getGlobalZOrder() > b->getGlobalZOrder();
    return drawIndex[a] > drawIndex[b];
  };
  // Every node the path reaches: any node named by the first element, then at each
  // further element every child of that name (same-named siblings included).
  std::vector<Node*> matches;
  for (Node* node : all)
    if (node->getName() == parts[0]) matches.push_back(node);
  for (size_t p = 1; p < parts.size() && !matches.empty(); ++p) {
    std::vector<Node*> children;
    for (Node* match : matches)
      for (Node* child : match->getChildren())
        if (child->getName() == parts[p]) children.push_back(child);
    matches = std::move(children);
  }
  Node* best = nullptr;
  for (Node* match : matches)
    if (!best || onTop(match, best)) best = match;
  return best;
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

Vec2 Headless::designToView(Vec2 design) const {
  GLView* v = view();
  if (!v) return design;
  const Rect vp = v->getViewPortRect();
  return Vec2(design.x * v->getScaleX() + vp.origin.x, v->getFrameSize().height - (design.y * v->getScaleY() + vp.origin.y));
}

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

void Headless::release() {
  if (!pressed_) return;
  pressed_ = false;
  if (view()) view()->handleTouchEnd(kTouchId, last_.x, last_.y);
}

void Headless::key(KeyCode code) {
  EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
  EventKeyboard down(code, true);
  dispatcher->dispatchEvent(&down);
  EventKeyboard up(code, false);
  dispatcher->dispatchEvent(&up);
}

}  // namespace stage
