// node.cpp: the scene-graph node's tree, look and life-cycle.
// Holds: child ordering (local z, then arrival), adding and removing children with the
//        stage notifications, opacity and colour cascade, the draw traversal.
// Depends on: node.h, director.h (action manager, scheduler, dispatcher), shader.h, log.h.
#include "stage/node.h"

#include <algorithm>

#include "create.h"
#include "stage/director.h"
#include "stage/log.h"
#include "stage/scene.h"
#include "stage/shader.h"

namespace stage {
namespace {

// Shared by all nodes and raised on each insertion or z change; it orders siblings of equal local
// z.
unsigned nextArrival = 0;

// Children retained for the length of a notification loop, so a notification that
// adds or removes siblings cannot pull a node out from under the loop.
class ChildSnapshot {
 public:
  // Copies the list in its current order, which may be unsorted. Nodes added later are not in the
  // copy, and removed ones stay in it, so loops that must skip those compare parent_.
  explicit ChildSnapshot(const std::vector<Node*>& children) : nodes_(children) {
    for (Node* n : nodes_) n->retain();
  }
  ~ChildSnapshot() {
    for (Node* n : nodes_) n->release();
  }
  ChildSnapshot(const ChildSnapshot&) = delete;
  ChildSnapshot& operator=(const ChildSnapshot&) = delete;
  auto begin() const { return nodes_.begin(); }
  auto end() const { return nodes_.end(); }

 private:
  std::vector<Node*> nodes_;
};

// Widened before multiplying, then rounded down: 128 by 128 is 16384 / 255 = 64. A factor of 255
// leaves the value unchanged.
uint8_t scaleChannel(uint8_t value, uint8_t by) { return uint8_t(unsigned(value) * by / 255); }

}  // namespace

Node::Node() = default;

Node* Node::create() { return finishCreate(new Node()); }

Node::~Node() {
  // Children held by another owner outlive this node, so their parent pointer is cleared. They get
  // no exit notifications here.
  for (Node* child : children_) {
    child->parent_ = nullptr;
    child->release();
  }
  children_.clear();
  Director* director = Director::getInstance();
  // The action manager, scheduler and dispatcher are told to drop this node before its memory
  // goes.
  director->getActionManager()->removeAllActionsFromTarget(this);
  director->getScheduler()->unscheduleAllForTarget(this);
  director->getEventDispatcher()->removeEventListenersForTarget(this);
  if (program_) program_->release();
  if (physicsBody_) setPhysicsBody(this, nullptr);
}

void Node::setShaderProgram(ShaderProgram* program) {
  // Retained before the old one is released, so setting the current program again cannot destroy
  // it.
  if (program) program->retain();
  if (program_) program_->release();
  program_ = program;
}

// --- tree ------------------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->localZ_ : 0); }

void Node::addChild(Node* child, int localZ) {
  if (!child) {
    STAGE_WARN("addChild: null child ignored");
    return;
  }
  if (child->parent_ || child == this) {
    STAGE_WARN("addChild: node '%s' already has a parent; ignored", child->name_.c_str());
    return;
  }
  insertChild(child, localZ);
}

void Node::addChild(Node* child, int localZ, int tag) {
  // Set before insertion so that the child's onEnter already sees the tag. A child that has a
  // parent keeps its old tag, as the add will be refused.
  if (child && !child->parent_) child->tag_ = tag;
  addChild(child, localZ);
}

void Node::addChild(Node* child, int localZ, const std::string& name) {
  if (child && !child->parent_) child->name_ = name;
  addChild(child, localZ);
}

void Node::insertChild(Node* child, int localZ) {
  // The parent's own reference, given back by removeChild, removeAllChildrenWithCleanup or the
  // destructor.
  child->retain();
  child->parent_ = this;
  child->localZ_ = localZ;
  child->arrival_ = ++nextArrival;
  children_.push_back(child);
  childrenDirty_ = true;
  // Displayed values are stored, not computed on demand, so the child takes on the parent's look
  // before it enters. Without cascading, 255 and white are neutral factors.
  child->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
  child->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::WHITE);
  // A child joining a running parent catches up on the notifications it missed. If the transition
  // is still going on, the second one comes later through the parent's onEnterTransitionDidFinish.
  if (running_) {
    child->onEnter();
    if (transitionFinished_) child->onEnterTransitionDidFinish();
  }
}

void Node::removeFromParentAndCleanup(bool cleanupChild) {
  if (parent_) parent_->removeChild(this, cleanupChild);
}

// The child leaves the tree before its exit notifications, so a notification that
// removes it again finds it gone instead of releasing it twice.
void Node::removeChild(Node* child, bool cleanupChild) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (!child || it == children_.end()) return;
  children_.erase(it);
  child->parent_ = nullptr;
  if (child->running_) {
    child->onExitTransitionDidStart();
    child->onExit();
  }
  // Without cleanup the node's actions and scheduled call-backs are kept, so it can be added again
  // and carry on; onExit pauses and onEnter resumes.
  if (cleanupChild) child->cleanup();
  // Comes last because it may destroy the child.
  child->release();
}

void Node::removeChildByName(const std::string& name, bool cleanupChild) {
  if (Node* child = getChildByName(name)) removeChild(child, cleanupChild);
}

void Node::removeChildByTag(int tag, bool cleanupChild) {
  if (Node* child = getChildByTag(tag)) removeChild(child, cleanupChild);
}

void Node::removeAllChildrenWithCleanup(bool cleanupChildren) {
  std::vector<Node*> leaving;
  // Both the list and all parent links are cleared before the first notification, so a call-back
  // that tries to remove a sibling finds nothing to do. Children added by a call-back go into the
  // fresh list and stay.
  leaving.swap(children_);
  for (Node* child : leaving) child->parent_ = nullptr;
  for (Node* child : leaving) {
    if (child->running_) {
      child->onExitTransitionDidStart();
      child->onExit();
    }
    if (cleanupChildren) child->cleanup();
    child->release();
  }
}

Node* Node::getChildByName(const std::string& name) const {
  // Searches this node's direct children only. Among equal names the lowest local z wins, then the
  // earliest arrival.
  for (Node* child : getChildren())
    if (child->name_ == name) return child;
  return nullptr;
}

Node* Node::getChildByTag(int tag) const {
  for (Node* child : getChildren())
    if (child->tag_ == tag) return child;
  return nullptr;
}

// Sorting is put off until someone needs the order, so a run of additions costs one sort. Removal
// leaves the rest in order and need not set the flag. The reference is to the live list: adding or
// removing children while walking it invalidates the iteration.
const std::vector<Node*>& Node::getChildren() const {
  if (childrenDirty_) {
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
      return a->localZ_ != b->localZ_ ? a->localZ_ < b->localZ_ : a->arrival_ < b->arrival_;
    });
    childrenDirty_ = false;
  }
  return children_;
}

// A new z places the node last among its new siblings of equal z.
void Node::setLocalZOrder(int z) {
  // Setting the same z keeps the node's place among its siblings. Moving from 0 to 1 and back to 0
  // does not: the node ends up after the others at 0.
  if (z == localZ_) return;
  localZ_ = z;
  if (parent_) {
    arrival_ = ++nextArrival;
    parent_->childrenDirty_ = true;
  }
}

// --- look ------------------------------------------------------------------------------

void Node::setOpacity(uint8_t o) {
  opacity_ = o;
  // The node's own value is kept apart from the displayed one, so the look can be worked out again
  // when the parent changes. Opacity 128 under a parent displayed at 128 shows as 64.
  updateDisplayedOpacity(parent_ && parent_->cascadeOpacity_ ? parent_->displayedOpacity_ : 255);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
  displayedOpacity_ = scaleChannel(opacity_, parentOpacity);
  // Without cascading the children do not depend on this value, so the walk stops here.
  if (cascadeOpacity_)
    for (Node* child : children_) child->updateDisplayedOpacity(displayedOpacity_);
}

void Node::setColor(const Color3B& c) {
  color_ = c;
  updateDisplayedColor(parent_ && parent_->cascadeColor_ ? parent_->displayedColor_ : Color3B::WHITE);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
  displayedColor_ = {scaleChannel(color_.r, parentColor.r), scaleChannel(color_.g, parentColor.g),
                     scaleChannel(color_.b, parentColor.b)};
  if (cascadeColor_)
    for (Node* child : children_) child->updateDisplayedColor(displayedColor_);
}

void Node::setCascadeOpacityEnabled(bool on) {
  cascadeOpacity_ = on;
  // Children are refreshed at once in both directions; switching off gives them back their own
  // opacity.
  for (Node* child : children_) child->updateDisplayedOpacity(on ? displayedOpacity_ : 255);
}

void Node::setCascadeColorEnabled(bool on) {
  cascadeColor_ = on;
  for (Node* child : children_) child->updateDisplayedColor(on ? displayedColor_ : Color3B::WHITE);
}

// --- life-cycle ------------------------------------------------------------------------

void Node::onEnter() {
  // Reset on each entry, so children added before the transition ends are not told too early that
  // it has finished.
  transitionFinished_ = false;
  // Set before the children are notified: a child added by one of their call-backs is then entered
  // by insertChild, and the running_ test below keeps any child from entering twice.
  running_ = true;
  resume();
  ChildSnapshot children(children_);
  for (Node* child : children)
    if (child->parent_ == this && !child->running_) child->onEnter();
}

void Node::onEnterTransitionDidFinish() {
  // Set before the snapshot loop, so a child added during it is notified by insertChild instead.
  transitionFinished_ = true;
  ChildSnapshot children(children_);
  for (Node* child : children)
    if (child->parent_ == this) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
  ChildSnapshot children(children_);
  for (Node* child : children)
    if (child->parent_ == this) child->onExitTransitionDidStart();
}

void Node::onExit() {
  pause();
  // Cleared before the loop, so a child added during the exit is not entered. One removed during
  // it gets its exit from removeChild and is skipped here.
  running_ = false;
  ChildSnapshot children(children_);
  for (Node* child : children)
    if (child->parent_ == this && child->running_) child->onExit();
}

void Node::cleanup() {
  stopAllActions();
  unscheduleAllCallbacks();
  ChildSnapshot children(children_);
  // Covers the whole subtree, whether or not the nodes are running.
  for (Node* child : children) child->cleanup();
}

// --- drawing ---------------------------------------------------------------------------

void Node::visit(Renderer* renderer, const AffineTransform& parentToWorld, uint8_t /*parentOpacity*/) {
  // Hides the whole subtree, since the children are drawn only from here.
  if (!visible_) return;
  const AffineTransform toWorld = parentToWorld * getNodeToParentTransform();
  // Sorted by local z, so children below zero are drawn behind this node and the rest over it. The
  // list is not copied, so drawing must not add or remove children of this node.
  const std::vector<Node*>& children = getChildren();
  size_t i = 0;
  for (; i < children.size() && children[i]->localZ_ < 0; ++i)
    children[i]->visit(renderer, toWorld, displayedOpacity_);
  draw(renderer, toWorld);
  for (; i < children.size(); ++i) children[i]->visit(renderer, toWorld, displayedOpacity_);
}

}  // namespace stage
