// Actions made of actions: sequences, repeats and endless repeats.
#include <algorithm>
#include <limits>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/actions/Kinds.h"
#include "engine/log/Log.h"
#include "engine/scene/Node.h"

namespace engine::act {
namespace {

// Runs child actions inside one action by handing time down and taking the surplus back. The
// driver calls advance() or update(), both end in run(), and run() feeds seconds to the current
// child, returning what was not used. A child has to be started before it is advanced, so each
// pass starts the next child or restarts the body only once the previous pass is done. Children
// are held in Refs, and run() also holds a Ref to the composite itself because a child's work may
// release it.
constexpr const char* kTag = "actions";

// Whether a step just paused or took out the node the composite runs on: the remaining steps
// then wait, as any paused work does.
bool lostActivity(Node* target, bool wasActive) {
  // False when the node was already inactive before the step, so only a change made by the step
  // itself holds back the rest.
  return wasActive && !(target && target->isActive());
}

// Base of finite composites: driven by leftover time; progress t seeks forward (easings).
class Composite : public IntervalAction {
 public:
  float advance(float dt) override { return run(std::max(0.0f, dt)); }
  void update(float t) override {
    // An easing that overshoots 1 also finishes everything here. The huge time slice makes sure
    // rounding cannot leave the last child a fraction short of its end.
    if (t >= 1.0f) {
      run(kFinishSeconds);
      return;
    }
    // Progress becomes a target time, and only the difference is run: in a 2-second chain at t =
    // 0.5 with 0.6 seconds elapsed, run() gets 0.4.
    double want = double(std::max(0.0f, t)) * getDuration();
    // NOTE: progress only moves forward here; an easing that swings back is clamped.
    if (want > elapsed()) run(float(want - elapsed()));
  }

 protected:
  using IntervalAction::IntervalAction;
  // Uses up to dt seconds and returns the rest; 0 means the composite is still busy, was stopped
  // or used everything up.
  virtual float run(float dt) = 0;
};

class Chain : public Composite {
 public:
  explicit Chain(std::vector<Ref<IntervalAction>> steps) : mSteps(std::move(steps)) {
    double total = 0;
    for (const auto& s : mSteps) total += s->getDuration();
    setDuration(float(total));
  }
  void startWithTarget(Node* target) override {
    IntervalAction::startWithTarget(target);
    mIndex = 0;
    // Only the first step starts here. The others start when reached, so a move in step two reads
    // the position that step one left behind.
    if (!mSteps.empty()) mSteps[0]->startWithTarget(target);
  }
  void stop() override {
    // After the last step mIndex equals the size, so a finished chain has no step to stop.
    if (mIndex < mSteps.size()) mSteps[mIndex]->stop();
    IntervalAction::stop();
  }

 protected:
  float run(float dt) override {
    // A chain that is already over uses no time and gives the whole slice back.
    if (isDone() || isStopped()) return dt;
    Ref<Action> keep(this);  // a step may drop the last reference to this chain
    Node* target = getTarget();
    bool wasActive = target && target->isActive();
    addElapsed(dt);
    while (mIndex < mSteps.size()) {
      IntervalAction* current = mSteps[mIndex];
      dt = current->advance(dt);
      // The step may have stopped this chain, for instance by removing the node, so that is
      // checked before the chain moves on.
      if (isStopped() || !current->isDone()) return 0;
      if (++mIndex == mSteps.size()) break;
      mSteps[mIndex]->startWithTarget(target);
      // The next step is already started but not yet advanced; it picks up at the next advance,
      // and the leftover of this frame is dropped.
      if (lostActivity(target, wasActive)) return 0;
    }
    // An empty chain comes straight here and finishes on its first advance with all of its time
    // unused.
    markDone();
    return dt;
  }

 private:
  std::vector<Ref<IntervalAction>> mSteps;
  size_t mIndex = 0;
};

class Repeat : public Composite {
 public:
  Repeat(IntervalAction* body, int times)
      : Composite(float(double(body->getDuration()) * times)), mBody(body), mTimes(times) {}
  void startWithTarget(Node* target) override {
    IntervalAction::startWithTarget(target);
    mCount = 0;
    mBody->startWithTarget(target);
  }
  void stop() override {
    mBody->stop();
    IntervalAction::stop();
  }

 protected:
  float run(float dt) override {
    if (isDone() || isStopped()) return dt;
    // With zero passes the body has been started but is never advanced, so it has no effect.
    if (mTimes <= 0) {
      markDone();
      return dt;
    }
    Ref<Action> keep(this);
    Node* target = getTarget();
    bool wasActive = target && target->isActive();
    addElapsed(dt);
    for (;;) {
      dt = mBody->advance(dt);
      if (isStopped() || !mBody->isDone()) return 0;
      // Counting comes before restarting, so the body is not started again after its last pass: 3
      // times means one start in startWithTarget and two here.
      if (++mCount >= mTimes) break;
      mBody->startWithTarget(target);
      if (lostActivity(target, wasActive)) return 0;
    }
    markDone();
    return dt;
  }

 private:
  Ref<IntervalAction> mBody;
  int mTimes;
  int mCount = 0;
};

// Derives from Action rather than IntervalAction, so it cannot be passed to chain(), repeat() or
// an easing, which all need a finite length.
class Forever : public Action {
 public:
  explicit Forever(IntervalAction* body) : mBody(body) {}
  void startWithTarget(Node* target) override {
    Action::startWithTarget(target);
    mBody->startWithTarget(target);
  }
  void stop() override {
    mBody->stop();
    Action::stop();
  }
  bool isDone() const override { return false; }
  float getDuration() const override { return std::numeric_limits<float>::infinity(); }
  float advance(float dt) override {
    if (isStopped()) return dt;
    Ref<Action> keep(this);
    Node* target = getTarget();
    bool wasActive = target && target->isActive();
    // NOTE: a body without duration restarts once per frame; otherwise it would loop endlessly.
    bool instantBody = mBody->getDuration() <= 0;
    dt = std::max(0.0f, dt);
    for (;;) {
      dt = mBody->advance(dt);
      if (isStopped() || !mBody->isDone()) return 0;
      mBody->startWithTarget(target);
      // Surplus time flows into the next pass: a 0.2-second body given 0.5 seconds completes two
      // passes and enters the third with 0.1.
      if (instantBody || dt <= 0 || lostActivity(target, wasActive)) return 0;
    }
  }

 private:
  Ref<IntervalAction> mBody;
};

}  // namespace

IntervalAction* chain(const std::vector<IntervalAction*>& steps) {
  // The steps arrive autoreleased, so these Refs keep them alive until the chain itself goes.
  std::vector<Ref<IntervalAction>> kept;
  kept.reserve(steps.size());
  for (IntervalAction* step : steps) {
    if (step) {
      kept.emplace_back(step);
    } else {
      log(LogPriority::Error, kTag, "chain with a null step; the step is skipped");
    }
  }
  return make<Chain>(std::move(kept));
}

IntervalAction* repeat(IntervalAction* action, int times) {
  if (!action) {
    log(LogPriority::Error, kTag, "repeat of a null action; nothing will run");
    return wait(0);
  }
  if (times < 0) {
    logf(LogPriority::Warn, kTag, "repeat %d times taken as 0", times);
    times = 0;
  }
  return make<Repeat>(action, times);
}

Action* forever(IntervalAction* action) {
  if (!action) {
    log(LogPriority::Error, kTag, "forever of a null action; nothing will run");
    return wait(0);
  }
  return make<Forever>(action);
}

}  // namespace engine::act
