// create.h: the shared tail of every create() factory in the core.
// Holds: finishCreate — runs init(), autoreleases on success, destroys and returns null
//        on failure.
// Depends on: ref.h.
#pragma once

namespace stage {

template <class T>
T* finishCreate(T* object) {
  if (object && object->init()) {
    object->autorelease();
    return object;
  }
  delete object;
  return nullptr;
}

// For types without an init() step.
template <class T>
T* autoreleased(T* object) {
  object->autorelease();
  return object;
}

}  // namespace stage
