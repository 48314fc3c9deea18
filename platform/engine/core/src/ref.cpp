// ref.cpp: reference counting and the autorelease pool.
// Holds: Ref (retain/release/autorelease, the liveness flag WeakRef observes) and the one
//        AutoreleasePool the director drains at the end of every frame.
// Depends on: ref.h, log.h.
#include "stage/ref.h"

#include <algorithm>

#include "stage/log.h"

namespace stage {

Ref::~Ref() {
  if (alive_) alive_->store(false);
}

void Ref::retain() { ++refCount_; }

void Ref::release() {
  if (refCount_ == 0) {
    STAGE_ERROR("release of an object whose count is already zero");
    return;
  }
  if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
  AutoreleasePool::current().add(this);
  return this;
}

std::shared_ptr<std::atomic<bool>> Ref::liveness() const {
  if (!alive_) alive_ = std::make_shared<std::atomic<bool>>(true);
  return alive_;
}

AutoreleasePool& AutoreleasePool::current() {
  static AutoreleasePool pool;
  return pool;
}

void AutoreleasePool::add(Ref* object) {
  if (object) objects_.push_back(object);
}

void AutoreleasePool::drain() {
  // Releasing may destroy objects whose destructors autorelease others: keep going
  // until the pool stays empty.
  while (!objects_.empty()) {
    std::vector<Ref*> batch;
    batch.swap(objects_);
    for (Ref* object : batch) object->release();
  }
}

bool AutoreleasePool::contains(const Ref* object) const {
  return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace stage
