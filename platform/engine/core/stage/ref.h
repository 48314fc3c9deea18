// ref.h: reference counting for engine objects.
// Holds: Ref (retain/release/autorelease), AutoreleasePool (drained once per frame),
//        WeakRef (tells whether a Ref is still alive, for call-backs from other threads).
// Depends on: nothing but the standard library.
#pragma once
#include <atomic>
#include <memory>
#include <vector>

namespace stage {

class Ref {
 public:
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  virtual ~Ref();

  void retain();
  void release();  // deletes the object when the count reaches zero
  Ref* autorelease();  // hands one reference to the current pool
  unsigned getReferenceCount() const { return refCount_; }

  // A flag shared with WeakRef; it turns false when the object is destroyed.
  std::shared_ptr<std::atomic<bool>> liveness() const;

 protected:
  Ref() = default;

 private:
  unsigned refCount_ = 1;
  mutable std::shared_ptr<std::atomic<bool>> alive_;
};

// Releases its objects when drained; the director drains it at the end of every frame.
class AutoreleasePool {
 public:
  static AutoreleasePool& current();
  void add(Ref* object);
  void drain();
  bool contains(const Ref* object) const;
  size_t size() const { return objects_.size(); }

 private:
  std::vector<Ref*> objects_;
};

// Observes a Ref without owning it.
template <class T>
class WeakRef {
 public:
  WeakRef() = default;
  explicit WeakRef(T* object) : object_(object), alive_(object ? object->liveness() : nullptr) {}
  bool alive() const { return alive_ && alive_->load(); }
  T* get() const { return alive() ? object_ : nullptr; }

 private:
  T* object_ = nullptr;
  std::shared_ptr<std::atomic<bool>> alive_;
};

// Retains in construction, releases in destruction; for engine-owned members.
template <class T>
class RefPtr {
 public:
  RefPtr() = default;
  RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }
  RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
  RefPtr& operator=(const RefPtr& o) { reset(o.p_); return *this; }
  ~RefPtr() { if (p_) p_->release(); }
  void reset(T* p = nullptr) { if (p) p->retain(); if (p_) p_->release(); p_ = p; }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  T* p_ = nullptr;
};

}  // namespace stage
