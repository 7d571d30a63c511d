// Intrusive reference counting: the ownership model of every engine node and of the game's own objects.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

/// An intrusively counted object. Created with a count of 1 owned by the creator;
/// factories hand that reference to the release pool (`autorelease`), containers retain.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  void retain();
  /// Drops one reference; deletes the object when none is left.
  void release();
  /// Hands one reference to the current release pool, which drops it when drained.
  Object* autorelease();
  int referenceCount() const { return mRefCount; }

  /// Objects alive right now, for lifetime tests.
  static long liveCount();

 private:
  int mRefCount = 1;
};

/// Strong pointer to an Object: retains on copy, releases on destruction.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : mPtr(p) {
    if (mPtr) mPtr->retain();
  }
  Ref(const Ref& o) : Ref(o.mPtr) {}
  Ref(Ref&& o) noexcept : mPtr(std::exchange(o.mPtr, nullptr)) {}
  template <class U>
  Ref(const Ref<U>& o) : Ref(o.get()) {}
  ~Ref() { reset(); }

  Ref& operator=(const Ref& o) {
    Ref tmp(o);
    swap(tmp);
    return *this;
  }
  Ref& operator=(Ref&& o) noexcept {
    Ref tmp(std::move(o));
    swap(tmp);
    return *this;
  }
  Ref& operator=(T* p) {
    Ref tmp(p);
    swap(tmp);
    return *this;
  }

  void reset() {
    if (mPtr) std::exchange(mPtr, nullptr)->release();
  }
  void swap(Ref& o) noexcept { std::swap(mPtr, o.mPtr); }

  T* get() const { return mPtr; }
  T* operator->() const { return mPtr; }
  T& operator*() const { return *mPtr; }
  explicit operator bool() const { return mPtr != nullptr; }
  operator T*() const { return mPtr; }

 private:
  T* mPtr = nullptr;
};

/// The pool of autoreleased references, drained at the end of every frame.
class ReleasePool {
 public:
  static ReleasePool& instance();

  void add(Object* object);
  /// Releases every pooled reference; objects autoreleased while draining wait for the next drain.
  void drain();
  size_t size() const { return mObjects.size(); }
  bool contains(const Object* object) const;

 private:
  std::vector<Object*> mObjects;
};

/// Creates T with `new`, runs `init(args...)` and autoreleases it; null when init fails.
template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
  T* object = new T();
  if (!object->init(std::forward<Args>(args)...)) {
    delete object;
    return nullptr;
  }
  object->autorelease();
  return object;
}

}  // namespace engine
