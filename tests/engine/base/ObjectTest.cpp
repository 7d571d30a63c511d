// Reference counting, the release pool, and the geometry the hit tests rely on.
#include "engine/base/Object.h"

#include <gtest/gtest.h>

#include "engine/base/Geometry.h"

namespace engine {
namespace {

struct Probe : Object {
  bool init() { return true; }
};

TEST(ObjectTest, AutoreleasedObjectLivesUntilTheDrainUnlessRetained) {
  // The count covers the whole process, so the test compares with a starting value instead of
  // zero.
  long before = Object::liveCount();
  Probe* kept = createAutoreleased<Probe>();
  Probe* dropped = createAutoreleased<Probe>();
  kept->retain();
  EXPECT_EQ(Object::liveCount(), before + 2);
  // The pool gives up its reference to both. The retained one is left with a count of 1; the other
  // is deleted and its pointer must not be used again.
  ReleasePool::instance().drain();
  EXPECT_EQ(Object::liveCount(), before + 1);
  EXPECT_EQ(kept->referenceCount(), 1);
  (void)dropped;
  kept->release();
  EXPECT_EQ(Object::liveCount(), before);
}

TEST(ObjectTest, AutoreleaseDuringDrainWaitsForTheNextDrain) {
  struct Chain : Object {
    bool init() { return true; }
    ~Chain() override {
      // Runs inside the drain that deletes this object, so the pool gains an entry while it is
      // being emptied.
      if (next) next->autorelease();
    }
    Object* next = nullptr;
  };
  long before = Object::liveCount();
  Chain* first = createAutoreleased<Chain>();
  first->next = new Probe();
  ReleasePool::instance().drain();
  // The chain object is gone, but the probe it handed over waits for the second drain.
  EXPECT_EQ(Object::liveCount(), before + 1);
  EXPECT_EQ(ReleasePool::instance().size(), 1u);
  ReleasePool::instance().drain();
  EXPECT_EQ(Object::liveCount(), before);
}

TEST(ObjectTest, RefRetainsAndReleases) {
  long before = Object::liveCount();
  {
    Ref<Probe> a(new Probe());
    // A new object starts at 1 and the Ref adds 1; this gives back the first.
    a->release();  // the Ref holds the only reference now
    Ref<Probe> b = a;
    EXPECT_EQ(a->referenceCount(), 2);
    a = nullptr;
    EXPECT_EQ(b->referenceCount(), 1);
  }
  EXPECT_EQ(Object::liveCount(), before);
}

TEST(GeometryTest, TransformInverseRoundTrips) {
  AffineTransform t{0.f, 2.f, -2.f, 0.f, 10.f, 5.f};  // rotate 90° and scale 2, then move
  Vec2 p(3, 4);
  Vec2 back = t.inverse().apply(t.apply(p));
  EXPECT_NEAR(back.x, 3, 1e-5);
  EXPECT_NEAR(back.y, 4, 1e-5);
  // With x' = 10 - 2y and y' = 2x + 5, the unit square covers x 8 to 10 and y 5 to 7.
  Rect box = t.apply(Rect(0, 0, 1, 1));
  EXPECT_NEAR(box.getMinX(), 8, 1e-5);
  EXPECT_NEAR(box.getMaxY(), 7, 1e-5);
}

TEST(GeometryTest, RectContainsItsEdges) {
  Rect r(0, 0, 10, 10);
  EXPECT_TRUE(r.containsPoint({0, 0}));
  EXPECT_TRUE(r.containsPoint({10, 10}));
  EXPECT_FALSE(r.containsPoint({10.01f, 5}));
}

}  // namespace
}  // namespace engine
