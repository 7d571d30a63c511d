// Touches and the three listener kinds.
#include "engine/scene/Listener.h"

namespace engine {

// Builds touches and listeners as autoreleased objects, and keeps a touch's start, previous and
// current locations.
Touch* Touch::create(int id, Vec2 location) {
  return createAutoreleased<Touch>(id, location);
}

bool Touch::init(int id, Vec2 location) {
  mId = id;
  mLocation = mPrevious = mStart = location;
  return true;
}

// The start stays put: going from x 10 to 15 to 22 leaves previous 15, current 22 and start 10.
void Touch::moveTo(Vec2 location) {
  mPrevious = mLocation;
  mLocation = location;
}

SingleTouchListener* SingleTouchListener::create() {
  return createAutoreleased<SingleTouchListener>();
}

GroupTouchListener* GroupTouchListener::create() {
  return createAutoreleased<GroupTouchListener>();
}

KeyListener* KeyListener::create() {
  return createAutoreleased<KeyListener>();
}

}  // namespace engine
