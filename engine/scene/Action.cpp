// The action base and the progress bookkeeping of timed actions.
#include "engine/scene/Action.h"

#include <algorithm>

namespace engine {

// Binds actions to a target and turns elapsed time into progress, with starting resetting both
// flags and time.
void Action::startWithTarget(Node* target) {
  mTarget = target;
  mStopped = false;
}

void Action::step(float dt) {
  advance(dt);
}

void Action::stop() {
  mStopped = true;
  mTarget = nullptr;
}

IntervalAction::IntervalAction(float duration) {
  setDuration(duration);
}

void IntervalAction::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  mElapsed = 0;
  mDone = false;
}

float IntervalAction::advance(float dt) {
  if (mDone || isStopped()) return dt;
  mElapsed += std::max(0.0f, dt);
  // A zero duration fails this test, so the division is never reached with zero.
  if (mElapsed + kTimeTolerance < mDuration) {
    update(float(mElapsed / mDuration));
    return 0;
  }
  mDone = true;
  update(1);
  // A 1 s action at 0.75 s, advanced by 0.5, returns 0.25.
  return float(std::max(0.0, mElapsed - mDuration));
}

}  // namespace engine
