// event.cpp: touches and the listener factories.
// Holds: Touch (location in design and view space, previous and start points) and the
//        create() of every listener kind.
// Depends on: event.h, create.h.
#include "create.h"
#include "stage/event.h"

namespace stage {

Touch* Touch::create() { return autoreleased(new Touch()); }

void Touch::setTouchInfo(int id, Vec2 viewPoint, Vec2 designPoint, bool first) {
  id_ = id;
  previous_ = first ? designPoint : location_;
  if (first) start_ = designPoint;
  location_ = designPoint;
  viewLocation_ = viewPoint;
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
  return autoreleased(new EventListenerTouchOneByOne());
}

EventListenerKeyboard* EventListenerKeyboard::create() { return autoreleased(new EventListenerKeyboard()); }

EventListenerAcceleration* EventListenerAcceleration::create(std::function<void(Acceleration*, Event*)> fn) {
  auto* l = new EventListenerAcceleration();
  l->onAcceleration = std::move(fn);
  return autoreleased(l);
}

EventListenerCustom* EventListenerCustom::create(const std::string& name, std::function<void(EventCustom*)> fn) {
  auto* l = new EventListenerCustom();
  l->customName_ = name;
  l->onEvent = std::move(fn);
  return autoreleased(l);
}

EventListenerPhysicsContact* EventListenerPhysicsContact::create() {
  return autoreleased(new EventListenerPhysicsContact());
}

}  // namespace stage
