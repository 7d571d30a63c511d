// Reference counting and the per-frame release pool.
#include "engine/base/Object.h"

#include <algorithm>
#include <atomic>
#include <cassert>

namespace engine {
namespace {
// Runs the reference counts, deleting an object at zero, and holds references for later release.
// Only this live total is atomic; the reference counts and the pool have no locking.
std::atomic<long> gLive{0};
}

Object::Object() {
  ++gLive;
}

Object::~Object() {
  --gLive;
}

void Object::retain() {
  assert(mRefCount > 0);
  ++mRefCount;
}

void Object::release() {
  assert(mRefCount > 0);
  // May destroy this object, so nothing may touch its members afterwards.
  if (--mRefCount == 0) delete this;
}

Object* Object::autorelease() {
  ReleasePool::instance().add(this);
  return this;
}

long Object::liveCount() {
  return gLive.load();
}

ReleasePool& ReleasePool::instance() {
  static ReleasePool pool;
  return pool;
}

void ReleasePool::add(Object* object) {
  // Duplicates are kept: each entry stands for one release.
  mObjects.push_back(object);
}

void ReleasePool::drain() {
  std::vector<Object*> batch;
  // A destructor run below may autorelease more objects; swapping first keeps that from changing
  // the vector being walked.
  batch.swap(mObjects);
  for (Object* o : batch) o->release();
}

bool ReleasePool::contains(const Object* object) const {
  return std::find(mObjects.begin(), mObjects.end(), object) != mObjects.end();
}

}  // namespace engine
