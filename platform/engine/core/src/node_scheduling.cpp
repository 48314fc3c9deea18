// node_scheduling.cpp: a node's actions, timers and pausing, delegated to the director's
// action manager, scheduler and event dispatcher with the node as target.
// Holds: runAction/stop*, schedule*/unschedule*, scheduleUpdate, pause/resume.
// Depends on: node.h, director.h.
#include <climits>

#include "stage/director.h"
#include "stage/node.h"

namespace stage {
namespace {
// Forwards a node's actions and timers to the managers the Director owns, passing the node itself
// as the target that their entries are looked up by. New actions and timers start paused while
// running_ is false, and resume() is what lets them advance. Update timers share the keyed timer
// table with named ones, under a reserved key.
const std::string kUpdateKey = "__update";
ActionManager* actions() { return Director::getInstance()->getActionManager(); }
Scheduler* scheduler() { return Director::getInstance()->getScheduler(); }
}  // namespace

Action* Node::runAction(Action* action) {
  if (action) actions()->addAction(action, this, !running_);
  return action;
}

void Node::stopAllActions() { actions()->removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) {
  // The target check keeps a node from stopping an action that runs on another node.
  if (action && action->getTarget() == this) actions()->removeAction(action);
}

void Node::stopActionByTag(int tag) { actions()->removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) { actions()->removeAllActionsByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return actions()->getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const { return actions()->getNumberOfRunningActionsInTarget(this); }

void Node::schedule(const SchedulerFunc& fn, float interval, const std::string& key) {
  scheduler()->schedule(fn, this, interval, UINT_MAX, 0, !running_, key);
}

// The repeat count excludes the first call: delay 1, interval 0.5 and repeat 2 give calls at 1,
// 1.5 and 2 seconds. Reusing a key replaces the earlier timer.
void Node::schedule(const SchedulerFunc& fn, float interval, unsigned repeat, float delay,
                    const std::string& key) {
  scheduler()->schedule(fn, this, interval, repeat, delay, !running_, key);
}

void Node::scheduleOnce(const SchedulerFunc& fn, float delay, const std::string& key) {
  scheduler()->schedule(fn, this, 0, 0, delay, !running_, key);
}

void Node::unschedule(const std::string& key) { scheduler()->unschedule(key, this); }
bool Node::isScheduled(const std::string& key) const { return scheduler()->isScheduled(key, const_cast<Node*>(this)); }
void Node::unscheduleAllCallbacks() { scheduler()->unscheduleAllForTarget(this); }

void Node::scheduleUpdate() {
  // Interval 0 fires once per tick with the scaled tick time. The lambda holds a bare this, so the
  // timer must be gone before the node is destroyed.
  scheduler()->schedule([this](float dt) { update(dt); }, this, 0, UINT_MAX, 0, !running_, kUpdateKey);
}

void Node::unscheduleUpdate() { scheduler()->unschedule(kUpdateKey, this); }

void Node::pause() {
  actions()->pauseTarget(this);
  scheduler()->pauseTarget(this);
  Director::getInstance()->getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
  actions()->resumeTarget(this);
  scheduler()->resumeTarget(this);
  Director::getInstance()->getEventDispatcher()->resumeEventListenersForTarget(this);
}

}  // namespace stage
