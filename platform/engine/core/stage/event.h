// event.h: input and custom events and their dispatch.
// Holds: Touch, Event kinds (touch, keyboard, acceleration, custom, physics contact),
//        the listeners, and EventDispatcher with fixed priorities (negative before the
//        scene graph, positive after) and scene-graph priority in draw order, topmost
//        first. A touch-began listener that returns true claims the touch and alone
//        receives its moved and ended events; a swallowing claimant stops the began
//        event from reaching later listeners. Listeners of nodes off stage are paused.
// Depends on: node.h.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "stage/node.h"

namespace stage {

class Touch : public Ref {
 public:
  int getId() const { return id_; }
  Vec2 getLocation() const { return location_; }  // design space, origin lower-left
  Vec2 getPreviousLocation() const { return previous_; }
  Vec2 getStartLocation() const { return start_; }
  Vec2 getDelta() const { return location_ - previous_; }
  Vec2 getLocationInView() const { return viewLocation_; }  // pixels, origin top-left
  // Engine use: sets the point in view space and design space.
  void setTouchInfo(int id, Vec2 viewPoint, Vec2 designPoint, bool first);
  static Touch* create();

 private:
  Touch() = default;
  int id_ = 0;
  Vec2 location_, previous_, start_, viewLocation_;
};

class Event {
 public:
  enum class Type { Touch, Keyboard, Acceleration, Custom, PhysicsContact };
  explicit Event(Type t) : type_(t) {}
  virtual ~Event() = default;
  Type getType() const { return type_; }
  void stopPropagation() { stopped_ = true; }
  bool isStopped() const { return stopped_; }
  Node* getCurrentTarget() const { return currentTarget_; }
  void setCurrentTarget(Node* n) { currentTarget_ = n; }

 private:
  Type type_;
  bool stopped_ = false;
  Node* currentTarget_ = nullptr;
};

class EventTouch : public Event {
 public:
  enum class Code { Began, Moved, Ended, Cancelled };
  EventTouch() : Event(Type::Touch) {}
  Code code = Code::Began;
  std::vector<Touch*> touches;
};

// The device's back key arrives as Escape (Back is the same code); Backspace follows it.
enum class KeyCode { None, Escape, Back = Escape, Backspace, Enter, Space, Left, Right, Up, Down, Menu, Other };

class EventKeyboard : public Event {
 public:
  EventKeyboard(KeyCode k, bool pressed) : Event(Type::Keyboard), key(k), isPressed(pressed) {}
  KeyCode key;
  bool isPressed;
};

struct Acceleration {
  double x = 0, y = 0, z = 0, timestamp = 0;
};
class EventAcceleration : public Event {
 public:
  explicit EventAcceleration(Acceleration a) : Event(Type::Acceleration), acc(a) {}
  Acceleration acc;
};

class EventCustom : public Event {
 public:
  explicit EventCustom(std::string name) : Event(Type::Custom), name_(std::move(name)) {}
  const std::string& getEventName() const { return name_; }
  void setUserData(void* d) { data_ = d; }
  void* getUserData() const { return data_; }

 private:
  std::string name_;
  void* data_ = nullptr;
};

class PhysicsContact;  // never delivered: the physics world does not simulate

class EventListener : public Ref {
 public:
  enum class Type { TouchOneByOne, Keyboard, Acceleration, Custom, PhysicsContact };
  Type getType() const { return type_; }
  void setEnabled(bool e) { enabled_ = e; }
  bool isEnabled() const { return enabled_; }
  Node* getAssociatedNode() const { return node_; }
  int getFixedPriority() const { return fixedPriority_; }
  bool isRegistered() const { return registered_; }
  // Engine use.
  void setRegistration(Node* node, int fixedPriority, bool registered) { node_ = node; fixedPriority_ = fixedPriority; registered_ = registered; }
  const std::string& getCustomName() const { return customName_; }
  // Paused with its node (Node::pause, leaving the stage); engine use.
  void setPaused(bool p) { paused_ = p; }
  bool isPaused() const { return paused_; }
  unsigned getArrival() const { return arrival_; }
  void setArrival(unsigned a) { arrival_ = a; }

 protected:
  explicit EventListener(Type t) : type_(t) {}
  Type type_;
  bool enabled_ = true, registered_ = false, paused_ = false;
  unsigned arrival_ = 0;
  Node* node_ = nullptr;
  int fixedPriority_ = 0;
  std::string customName_;
};

class EventListenerTouchOneByOne : public EventListener {
 public:
  static EventListenerTouchOneByOne* create();
  void setSwallowTouches(bool s) { swallow_ = s; }
  bool isSwallowTouches() const { return swallow_; }
  std::function<bool(Touch*, Event*)> onTouchBegan;
  std::function<void(Touch*, Event*)> onTouchMoved, onTouchEnded, onTouchCancelled;
  std::vector<Touch*> claimedTouches;  // engine use

 private:
  EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}
  bool swallow_ = false;
};

class EventListenerKeyboard : public EventListener {
 public:
  static EventListenerKeyboard* create();
  std::function<void(KeyCode, Event*)> onKeyPressed, onKeyReleased;

 private:
  EventListenerKeyboard() : EventListener(Type::Keyboard) {}
};

class EventListenerAcceleration : public EventListener {
 public:
  static EventListenerAcceleration* create(std::function<void(Acceleration*, Event*)> fn);
  std::function<void(Acceleration*, Event*)> onAcceleration;

 private:
  EventListenerAcceleration() : EventListener(Type::Acceleration) {}
};

class EventListenerCustom : public EventListener {
 public:
  static EventListenerCustom* create(const std::string& name, std::function<void(EventCustom*)> fn);
  std::function<void(EventCustom*)> onEvent;

 private:
  EventListenerCustom() : EventListener(Type::Custom) {}
};

class EventListenerPhysicsContact : public EventListener {
 public:
  static EventListenerPhysicsContact* create();
  std::function<bool(PhysicsContact&)> onContactBegin;
  std::function<void(PhysicsContact&)> onContactSeparate;

 private:
  EventListenerPhysicsContact() : EventListener(Type::PhysicsContact) {}
};

class EventDispatcher {
 public:
  // The listener is retained; its node's draw order sets its priority, and it is
  // paused while the node is off stage.
  void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
  // priority != 0: negative runs before the scene graph, positive after.
  void addEventListenerWithFixedPriority(EventListener* listener, int priority);
  EventListenerCustom* addCustomEventListener(const std::string& name, std::function<void(EventCustom*)> fn);
  void removeEventListener(EventListener* listener);
  void removeEventListenersForTarget(Node* node, bool recursive = false);
  void removeCustomEventListeners(const std::string& name);
  // Removes every listener registered (menus' and overlays' included).
  void removeAllEventListeners();
  // Listeners of the node (and, when recursive, of its descendants) skip events until
  // resumed; Node::pause/resume and the stage life-cycle call these.
  void pauseEventListenersForTarget(Node* node, bool recursive = false);
  void resumeEventListenersForTarget(Node* node, bool recursive = false);
  // Drops a finished touch from every claimant (the view calls it after the touch ends).
  void forgetTouch(Touch* touch);
  void dispatchEvent(Event* event);
  void dispatchCustomEvent(const std::string& name, void* data = nullptr);
  void setEnabled(bool e) { enabled_ = e; }
  bool isEnabled() const { return enabled_; }
  size_t listenerCount() const { return listeners_.size(); }
  // Seconds the outermost dispatches took since the last call (the director asks at each
  // frame's start and end, so what input between two frames costs counts to the second).
  double takeDispatchSeconds();
  ~EventDispatcher();

 private:
  void dispatchTouch(EventTouch* event);
  std::vector<EventListener*> orderedListeners(EventListener::Type type);
  void setNodePaused(Node* node, bool paused, bool recursive);
  bool isLive(const EventListener* listener) const;
  void assignEventOrder();
  std::vector<EventListener*> listeners_;
  std::vector<EventListener*> toRelease_;
  int dispatching_ = 0;
  double dispatchSeconds_ = 0;
  bool enabled_ = true;
  unsigned nextArrival_ = 0;
};

}  // namespace stage
