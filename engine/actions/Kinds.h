// Shared bases of the action kinds: instant actions and the steps of composite actions.
#pragma once

#include <utility>

#include "engine/scene/Action.h"

namespace engine::act {

/// A zero-duration action that does its work once, at its first advance.
class InstantAction : public IntervalAction {
 public:
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  /// The work; target is null when the action runs without a node.
  virtual void execute(Node* target) = 0;

 private:
  bool mFired = false;
};

/// A new autoreleased action of kind T.
template <class T, class... Args>
T* make(Args&&... args) {
  T* action = new T(std::forward<Args>(args)...);
  action->autorelease();
  return action;
}

/// Seconds that finish any step: composites are driven with it to jump to their end.
inline constexpr float kFinishSeconds = 1e9f;

}  // namespace engine::act
