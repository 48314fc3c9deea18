// parent_overlay.cpp: building a parent's overlay on the running scene, its listeners and
// its removal.
// Depends on: framework/parent_overlay.h, framework/game_log.h, framework/node_path.h,
//        stage core (director,
//        events, sprite), stage/scene_file.h, stage/audio.h.
#include "framework/parent_overlay.h"

#include "framework/game_log.h"
#include "framework/node_path.h"
#include "stage/audio.h"
#include "stage/director.h"
#include "stage/scene_file.h"
#include "stage/sprite.h"

namespace {

// Puts an overlay on the running scene and takes input ahead of what lies under it until it is
// dismissed. build loads the tree, attaches it and registers two listeners, whose callbacks pass
// touches and the back key to the subclass's handlers. Those callbacks hold a bare this, so
// dismiss, onExit and the destructor all go through stopListening, which may run more than once.
stage::EventDispatcher* dispatcher() { return stage::Director::getInstance()->getEventDispatcher(); }

// Walks the whole subtree, because each node carries its own global z; nodes added after the call
// keep theirs.
void drawOnTop(stage::Node* node) {
  node->setGlobalZOrder(ParentOverlay::kGlobalZ);
  for (stage::Node* child : node->getChildren()) drawOnTop(child);
}

bool isBackKey(stage::KeyCode key) { return key == stage::KeyCode::Escape || key == stage::KeyCode::Backspace; }

}  // namespace

ParentOverlay::~ParentOverlay() { stopListening(); }

void ParentOverlay::onExit() {
  stopListening();
  stage::Layer::onExit();
}

bool ParentOverlay::build(const char* sceneFile) {
  stage::Scene* scene = stage::Director::getInstance()->getRunningScene();
  if (!scene) {
    gameLog("%s not shown: no running scene", sceneFile);
    return false;
  }
  root_ = stage::SceneFile::loadNode(sceneFile);
  if (!root_) {
    gameLog("%s cannot be built: not shown", sceneFile);
    return false;
  }
  addChild(root_);
  drawOnTop(this);
  scene->addChild(this, kLocalZ);
  // Listening starts last, so a failed build leaves no listener behind.
  listen();
  return true;
}

stage::Node* ParentOverlay::part(const std::string& path) const {
  stage::Node* node = nodeAtPath(root_, path);
  if (!node) gameLog("no node %s in the overlay", path.c_str());
  return node;
}

// A bounding box is in the space of the node's parent, so the point is converted there first; a
// missing, detached or hidden node is never hit.
bool ParentOverlay::hits(const stage::Node* node, const stage::Vec2& point) {
  if (!node || !node->getParent() || !node->isVisible()) return false;
  return node->getBoundingBox().containsPoint(node->getParent()->convertToNodeSpace(point));
}

void ParentOverlay::click() { stage::AudioEngine::getInstance()->playEffect(kClickSound, false, 1.0f, 0.0f, 1.0f); }

void ParentOverlay::listen() {
  auto* touch = stage::EventListenerTouchOneByOne::create();
  touch->setSwallowTouches(true);
  touch->onTouchBegan = [this](stage::Touch* t, stage::Event*) {
    if (!dismissed_) touchBegan(t->getLocation());
    return true;  // every touch: nothing under the overlay sees it
  };
  touch->onTouchMoved = [this](stage::Touch* t, stage::Event*) {
    if (!dismissed_) touchMoved(t->getLocation(), t->getPreviousLocation());
  };
  touch->onTouchEnded = [this](stage::Touch*, stage::Event*) {
    if (!dismissed_) touchEnded();
  };
  // A cancelled touch ends like a lifted one, so a hold in a subclass ends too; the copy must
  // follow the assignment of onTouchEnded.
  touch->onTouchCancelled = touch->onTouchEnded;
  dispatcher()->addEventListenerWithFixedPriority(touch, kTouchPriority);
  touchListener_.reset(touch);

  auto* keys = stage::EventListenerKeyboard::create();
  keys->onKeyReleased = [this](stage::KeyCode key, stage::Event* event) {
    // Other keys return before propagation is stopped, so they can still reach later listeners.
    if (dismissed_ || !isBackKey(key)) return;
    event->stopPropagation();
    backKey();
  };
  dispatcher()->addEventListenerWithFixedPriority(keys, kKeyPriority);
  keyListener_.reset(keys);
}

void ParentOverlay::stopListening() {
  if (touchListener_) dispatcher()->removeEventListener(touchListener_.get());
  if (keyListener_) dispatcher()->removeEventListener(keyListener_.get());
  touchListener_.reset();
  keyListener_.reset();
}

void ParentOverlay::dismiss() {
  if (dismissed_) return;
  dismissed_ = true;
  stopListening();
  stopAllActions();
  // Kept alive to the end of the frame: dismiss is called from the overlay's own listeners.
  retain();
  autorelease();
  // Removal can lead to onExit, whose stopListening then finds both pointers empty.
  if (getParent()) removeFromParentAndCleanup(true);
}
