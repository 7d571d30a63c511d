// Actions: timed changes run on a node by the ActionRunner, and the base of the timed kinds.
#pragma once

#include "engine/base/Object.h"

namespace engine {

class Node;

/// Something that runs on a node over time. Started by Node::runAction, advanced by the
/// ActionRunner once per frame while its node is active, removed when done.
///
/// Subclasses implement advance(); step() is the entry used by the runner and by tests.
class Action : public Object {
 public:
  static constexpr int INVALID_TAG = -1;

  /// Binds the action to its node and resets it to its start.
  virtual void startWithTarget(Node* target);
  /// Advances by dt seconds.
  virtual void step(float dt);
  /// Advances by dt and answers the part of dt left over once the action is done (0 while
  /// still running). Composite actions hand the leftover to their next step.
  virtual float advance(float dt) = 0;
  virtual bool isDone() const = 0;
  /// Detaches the action from its node; a composite checks isStopped() between its steps.
  virtual void stop();
  bool isStopped() const { return mStopped; }

  Node* getTarget() const { return mTarget; }
  int getTag() const { return mTag; }
  void setTag(int tag) { mTag = tag; }
  /// Seconds from start to end; infinite for actions that never end.
  virtual float getDuration() const = 0;

 private:
  Node* mTarget = nullptr;  // not retained: a node's actions die with it
  int mTag = INVALID_TAG;
  bool mStopped = false;
};

/// An action of fixed duration whose effect is a function of progress t in [0, 1].
/// Duration 0 makes an instant action: update(1) runs at its first advance.
class IntervalAction : public Action {
 public:
  void startWithTarget(Node* target) override;
  float advance(float dt) override;
  bool isDone() const override { return mDone; }
  float getDuration() const override { return mDuration; }

  /// Applies progress t (0 at the start, 1 at the end; easings may overshoot).
  virtual void update(float t) = 0;

  /// NOTE: elapsed time is kept in double and compared with a tiny tolerance, so that
  /// six steps of 0.025 s finish a 0.15 s action in the sixth frame, as a caller expects.
  static constexpr double kTimeTolerance = 1e-6;

 protected:
  explicit IntervalAction(float duration = 0);
  void setDuration(float duration) { mDuration = duration < 0 ? 0 : duration; }
  double elapsed() const { return mElapsed; }
  void markDone() { mDone = true; }
  void addElapsed(double dt) { mElapsed += dt; }

 private:
  float mDuration = 0;
  double mElapsed = 0;
  bool mDone = false;
};

}  // namespace engine
