// Instant actions: delay, call, hide, show, place, remove self.
#include <utility>

#include "engine/actions/Actions.h"
#include "engine/actions/Kinds.h"
#include "engine/base/Object.h"
#include "engine/log/Log.h"
#include "engine/scene/Node.h"

namespace engine::act {

// Runs work that takes no time: the first update() after a start calls execute(), and further
// updates do nothing until the action is started again. Clearing the flag here is what lets
// repeat() and forever() fire the same action on each pass. Wait is the exception, a plain timed
// action whose update() does nothing.
void InstantAction::startWithTarget(Node* target) {
  IntervalAction::startWithTarget(target);
  mFired = false;
}

void InstantAction::update(float /*t*/) {
  if (mFired) return;
  // Set before the work runs, so work that leads back into update() cannot fire a second time.
  mFired = true;
  Ref<Action> keepAction(this);       // the work may drop the last reference to this action
  Ref<Node> keepTarget(getTarget());  // or to its node
  execute(keepTarget.get());
}

namespace {

class Wait : public IntervalAction {
 public:
  explicit Wait(float seconds) : IntervalAction(seconds) {}
  void update(float) override {}
};

class Call : public InstantAction {
 public:
  explicit Call(std::function<void()> fn) : mFn(std::move(fn)) {}

 protected:
  void execute(Node*) override {
    // Copying instead of moving also leaves mFn intact for the next pass of a repeat.
    std::function<void()> fn = mFn;  // the call may end this action and free its closure
    // An empty function is skipped, since calling one would throw std::bad_function_call.
    if (fn) fn();
  }

 private:
  std::function<void()> mFn;
};

class SetVisible : public InstantAction {
 public:
  explicit SetVisible(bool visible) : mVisible(visible) {}

 protected:
  void execute(Node* target) override {
    if (target) target->setVisible(mVisible);
  }

 private:
  bool mVisible;
};

class PlaceAt : public InstantAction {
 public:
  explicit PlaceAt(Vec2 p) : mPoint(p) {}

 protected:
  void execute(Node* target) override {
    if (target) target->setPosition(mPoint);
  }

 private:
  Vec2 mPoint;
};

class RemoveSelf : public InstantAction {
 protected:
  void execute(Node* target) override {
    // This can release both the node and this action; the Refs held in update() keep them alive
    // until execute() returns.
    if (target) target->removeFromParentAndCleanup(true);
  }
};

}  // namespace

IntervalAction* wait(float seconds) {
  if (seconds < 0) {
    logf(LogPriority::Warn, "actions", "wait(%g): negative delay taken as 0", double(seconds));
    // Zero still yields a real action, so a chain can hold it like any other step.
    seconds = 0;
  }
  return make<Wait>(seconds);
}

IntervalAction* call(std::function<void()> fn) {
  return make<Call>(std::move(fn));
}

IntervalAction* conceal() {
  return make<SetVisible>(false);
}

IntervalAction* reveal() {
  return make<SetVisible>(true);
}

IntervalAction* placeAt(Vec2 p) {
  return make<PlaceAt>(p);
}

IntervalAction* removeSelf() {
  return make<RemoveSelf>();
}

}  // namespace engine::act
