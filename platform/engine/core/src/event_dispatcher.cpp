// event_dispatcher.cpp: delivering events to listeners.
// Holds: EventDispatcher — registration (retained listeners), removal that is safe during
//        a dispatch (released when the outermost dispatch ends), the priority order
//        (negative fixed priorities, then scene-graph listeners topmost first by global z
//        and draw order, then positive fixed priorities), pausing with the node, touch
//        claiming and swallowing, and no input while the director fades between scenes.
// Depends on: event.h, director.h (running scene, transition), log.h.
#include <algorithm>
#include <chrono>

#include "stage/director.h"
#include "stage/event.h"
#include "stage/log.h"

namespace stage {
namespace {

// Numbers the running tree in draw order: children below zero, the node, the rest.
void numberInDrawOrder(Node* node, unsigned& counter) {
  // The loops rely on the children being sorted by ascending local z: the first one stops at the
  // first child that is not below zero. With children at -1, 0 and 2, the child at -1 gets 1, the
  // node 2, and the others 3 and 4.
  const auto& children = node->getChildren();
  size_t i = 0;
  for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) numberInDrawOrder(children[i], counter);
  node->setEventOrder(++counter);
  for (; i < children.size(); ++i) numberInDrawOrder(children[i], counter);
}

// Custom and physics contact events do not count as input, so they still go out during a scene
// transition.
bool isInputEvent(Event::Type type) {
  return type == Event::Type::Touch || type == Event::Type::Keyboard || type == Event::Type::Acceleration;
}

EventListener::Type listenerTypeFor(Event::Type type) {
  switch (type) {
    case Event::Type::Touch: return EventListener::Type::TouchOneByOne;
    case Event::Type::Keyboard: return EventListener::Type::Keyboard;
    case Event::Type::Acceleration: return EventListener::Type::Acceleration;
    case Event::Type::Custom: return EventListener::Type::Custom;
    case Event::Type::PhysicsContact: return EventListener::Type::PhysicsContact;
  }
  return EventListener::Type::Custom;
}

// The root counts as within itself, which is what lets the recursive calls cover the node and its
// descendants in one test.
bool isWithin(const Node* node, const Node* root) {
  for (; node; node = node->getParent())
    if (node == root) return true;
  return false;
}

}  // namespace

// Each entry in either list stands for one retain made at registration, so each is released once.
// Listeners still registered are also marked unregistered, since others may hold them longer than
// the dispatcher lives.
EventDispatcher::~EventDispatcher() {
  for (EventListener* l : listeners_) {
    l->setRegistration(nullptr, 0, false);
    l->release();
  }
  for (EventListener* l : toRelease_) l->release();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
  if (!listener || !node) {
    STAGE_WARN("addEventListenerWithSceneGraphPriority: null %s ignored", listener ? "node" : "listener");
    return;
  }
  // A listener sits in the list at most once; a second entry would be called twice per event and
  // need a second release.
  if (listener->isRegistered()) {
    STAGE_WARN("addEventListener: the listener is already registered; ignored");
    return;
  }
  listener->retain();
  listener->setRegistration(node, 0, true);
  // The ever-growing arrival number breaks ties in the sort, as std::sort alone does not keep
  // equal elements in the order they were added.
  listener->setArrival(++nextArrival_);
  listener->setPaused(false);
  listeners_.push_back(listener);
}

// Priority 0 is refused because it is the value scene-graph listeners are registered with; fixed
// ones must fall clearly before (negative) or after (positive) them.
void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
  if (!listener || priority == 0) {
    STAGE_WARN("addEventListenerWithFixedPriority: %s ignored", listener ? "priority 0" : "null listener");
    return;
  }
  if (listener->isRegistered()) {
    STAGE_WARN("addEventListener: the listener is already registered; ignored");
    return;
  }
  listener->retain();
  listener->setRegistration(nullptr, priority, true);
  listener->setArrival(++nextArrival_);
  listener->setPaused(false);
  listeners_.push_back(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& name,
                                                             std::function<void(EventCustom*)> fn) {
  EventListenerCustom* listener = EventListenerCustom::create(name, std::move(fn));
  // Priority 1 places these listeners after all negative ones, and among themselves they run in
  // the order they were added.
  addEventListenerWithFixedPriority(listener, 1);
  return listener;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
  // The pointer is only compared until it is found in the list, so null or a listener not
  // registered here does nothing.
  auto it = std::find(listeners_.begin(), listeners_.end(), listener);
  if (!listener || it == listeners_.end()) return;
  listeners_.erase(it);
  // Clearing the registration makes isLive false at once, so a dispatch already walking its own
  // list skips this listener. The claims go too, or a later registration would start out owning
  // old touches.
  listener->setRegistration(nullptr, 0, false);
  if (listener->getType() == EventListener::Type::TouchOneByOne)
    static_cast<EventListenerTouchOneByOne*>(listener)->claimedTouches.clear();
  // A dispatch in progress may still hold the pointer: release when it ends.
  if (dispatching_ > 0)
    toRelease_.push_back(listener);
  else
    listener->release();
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
  if (!node) return;
  // The matches are gathered first because removeEventListener erases from listeners_, which would
  // invalidate the iterator of a loop over it.
  std::vector<EventListener*> doomed;
  for (EventListener* l : listeners_)
    if (l->getAssociatedNode() && (recursive ? isWithin(l->getAssociatedNode(), node) : l->getAssociatedNode() == node))
      doomed.push_back(l);
  for (EventListener* l : doomed) removeEventListener(l);
}

void EventDispatcher::removeCustomEventListeners(const std::string& name) {
  std::vector<EventListener*> doomed;
  for (EventListener* l : listeners_)
    if (l->getType() == EventListener::Type::Custom && l->getCustomName() == name) doomed.push_back(l);
  for (EventListener* l : doomed) removeEventListener(l);
}

void EventDispatcher::removeAllEventListeners() {
  // Works on a copy, since each removal shrinks listeners_.
  std::vector<EventListener*> doomed = listeners_;
  for (EventListener* l : doomed) removeEventListener(l);
}

// Sets a flag on the listeners registered at this moment; one added to the node afterwards starts
// unpaused. Fixed-priority listeners have no node and are left alone.
void EventDispatcher::setNodePaused(Node* node, bool paused, bool recursive) {
  if (!node) return;
  for (EventListener* l : listeners_) {
    Node* owner = l->getAssociatedNode();
    if (owner && (recursive ? isWithin(owner, node) : owner == node)) l->setPaused(paused);
  }
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) { setNodePaused(node, true, recursive); }
void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) { setNodePaused(node, false, recursive); }

// Claims are compared by pointer, so an entry left behind could match a different touch later
// created at the same address.
void EventDispatcher::forgetTouch(Touch* touch) {
  for (EventListener* l : listeners_)
    if (l->getType() == EventListener::Type::TouchOneByOne)
      std::erase(static_cast<EventListenerTouchOneByOne*>(l)->claimedTouches, touch);
}

// Asked twice per delivery: when the ordered list is built and again just before each call, as an
// earlier callback may have changed the answer. Without a node, only the listener's own flags
// count.
bool EventDispatcher::isLive(const EventListener* l) const {
  if (!l->isRegistered() || !l->isEnabled() || l->isPaused()) return false;
  const Node* node = l->getAssociatedNode();
  return !node || node->isRunning();
}

void EventDispatcher::assignEventOrder() {
  unsigned counter = 0;
  if (Scene* scene = Director::getInstance()->getRunningScene()) numberInDrawOrder(scene, counter);
}

// Returns a separate list, so callbacks may add or remove listeners while it is walked; one added
// meanwhile waits for the next list. Fixed -5, nodes with draw orders 3 and 7 at equal global z,
// and fixed 1 come out as -5, 7, 3, 1.
std::vector<EventListener*> EventDispatcher::orderedListeners(EventListener::Type type) {
  std::vector<EventListener*> before, graph, after;
  for (EventListener* l : listeners_) {
    if (l->getType() != type || !isLive(l)) continue;
    if (l->getAssociatedNode())
      graph.push_back(l);
    else
      (l->getFixedPriority() < 0 ? before : after).push_back(l);
  }
  auto byPriority = [](const EventListener* a, const EventListener* b) {
    return a->getFixedPriority() != b->getFixedPriority() ? a->getFixedPriority() < b->getFixedPriority()
                                                          : a->getArrival() < b->getArrival();
  };
  std::sort(before.begin(), before.end(), byPriority);
  std::sort(after.begin(), after.end(), byPriority);
  // Numbering walks the whole running scene, so it is done only when there are node listeners to
  // sort.
  if (!graph.empty()) {
    assignEventOrder();
    std::sort(graph.begin(), graph.end(), [](const EventListener* a, const EventListener* b) {
      const Node* x = a->getAssociatedNode();
      const Node* y = b->getAssociatedNode();
      // Global z outranks draw order, and both sort descending so that the topmost node comes
      // first. Listeners on the same node fall through to arrival, earliest first.
      if (x->getGlobalZOrder() != y->getGlobalZOrder()) return x->getGlobalZOrder() > y->getGlobalZOrder();
      if (x->getEventOrder() != y->getEventOrder()) return x->getEventOrder() > y->getEventOrder();
      return a->getArrival() < b->getArrival();
    });
  }
  before.insert(before.end(), graph.begin(), graph.end());
  before.insert(before.end(), after.begin(), after.end());
  return before;
}

void EventDispatcher::dispatchEvent(Event* event) {
  if (!event || !enabled_) return;
  if (isInputEvent(event->getType()) && Director::getInstance()->isInTransition()) return;
  const auto began = std::chrono::steady_clock::now();
  // Counts nesting, as a callback may dispatch another event; while it is above zero, removals are
  // put in toRelease_.
  ++dispatching_;
  if (event->getType() == Event::Type::Touch) {
    dispatchTouch(static_cast<EventTouch*>(event));
  } else {
    const auto type = listenerTypeFor(event->getType());
    for (EventListener* l : orderedListeners(type)) {
      if (!isLive(l)) continue;  // removed or paused by an earlier listener
      // Null for fixed-priority listeners.
      event->setCurrentTarget(l->getAssociatedNode());
      switch (type) {
        case EventListener::Type::Keyboard: {
          auto* k = static_cast<EventListenerKeyboard*>(l);
          auto* e = static_cast<EventKeyboard*>(event);
          auto& fn = e->isPressed ? k->onKeyPressed : k->onKeyReleased;
          if (fn) fn(e->key, event);
          break;
        }
        case EventListener::Type::Acceleration: {
          auto* a = static_cast<EventListenerAcceleration*>(l);
          if (a->onAcceleration) a->onAcceleration(&static_cast<EventAcceleration*>(event)->acc, event);
          break;
        }
        case EventListener::Type::Custom: {
          auto* c = static_cast<EventListenerCustom*>(l);
          auto* e = static_cast<EventCustom*>(event);
          if (c->getCustomName() == e->getEventName() && c->onEvent) c->onEvent(e);
          break;
        }
        default: break;  // physics contacts are never simulated
      }
      if (event->isStopped()) break;
    }
  }
  // Only the outermost dispatch releases and adds its time; a nested one is already inside that
  // span and would be counted twice.
  if (--dispatching_ == 0) {
    std::vector<EventListener*> released;
    // Swapped out first, so a release that leads to another dispatch cannot change the list being
    // walked.
    released.swap(toRelease_);
    for (EventListener* l : released) l->release();
    dispatchSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  }
}

// Reading resets the total, so each call gives the time since the previous one.
double EventDispatcher::takeDispatchSeconds() {
  const double seconds = dispatchSeconds_;
  dispatchSeconds_ = 0;
  return seconds;
}

void EventDispatcher::dispatchCustomEvent(const std::string& name, void* data) {
  // The event lives on the stack and delivery finishes before this returns, so listeners must not
  // keep the pointer.
  EventCustom event(name);
  event.setUserData(data);
  dispatchEvent(&event);
}

// One-by-one: a began that returns true claims the touch; only claimants see its
// moved, ended and cancelled events; a swallowing claimant hides it from later listeners.
void EventDispatcher::dispatchTouch(EventTouch* event) {
  for (Touch* touch : event->touches) {
    // The order is rebuilt for each touch, so changes made by callbacks for one touch apply to the
    // next.
    for (EventListener* l : orderedListeners(EventListener::Type::TouchOneByOne)) {
      if (!isLive(l)) continue;
      auto* t = static_cast<EventListenerTouchOneByOne*>(l);
      event->setCurrentTarget(t->getAssociatedNode());
      bool claimed = false;
      if (event->code == EventTouch::Code::Began) {
        claimed = t->onTouchBegan && t->onTouchBegan(touch, event);
        // A began callback may remove its own listener; recording the claim then would undo the
        // clearing done by the removal. The touch can still be swallowed below.
        if (claimed && t->isRegistered()) t->claimedTouches.push_back(touch);
      } else {
        if (std::find(t->claimedTouches.begin(), t->claimedTouches.end(), touch) == t->claimedTouches.end()) continue;
        claimed = true;
        switch (event->code) {
          case EventTouch::Code::Moved:
            if (t->onTouchMoved) t->onTouchMoved(touch, event);
            break;
          case EventTouch::Code::Ended:
            // The claim is dropped before the callback runs, so whatever the callback does, the
            // finished touch is no longer held.
            std::erase(t->claimedTouches, touch);
            if (t->onTouchEnded) t->onTouchEnded(touch, event);
            break;
          case EventTouch::Code::Cancelled:
            std::erase(t->claimedTouches, touch);
            if (t->onTouchCancelled) t->onTouchCancelled(touch, event);
            break;
          case EventTouch::Code::Began: break;
        }
      }
      // Swallowing ends this touch only, while stopping ends the whole event through the check
      // after the loop. If A claims without swallowing and B claims and swallows, both get the
      // touch and a later C does not.
      if ((claimed && t->isSwallowTouches()) || event->isStopped()) break;
    }
    if (event->isStopped()) break;
  }
}

}  // namespace stage
