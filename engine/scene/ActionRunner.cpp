// Advances every started action once per frame, in the order the actions were started.
#include "engine/scene/ActionRunner.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/scene/Action.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {
constexpr const char* kTag = "actions";
}

ActionRunner& ActionRunner::instance() {
  // NOTE: never destroyed, so nodes released during static destruction can still unregister.
  static ActionRunner* runner = new ActionRunner();
  return *runner;
}

void ActionRunner::tick(float dt) {
  if (mTicking) {
    log(LogPriority::Error, kTag, "ActionRunner::tick called from inside a tick; ignored");
    return;
  }
  mTicking = true;
  ++mTick;
  // Entries appended during the loop carry this tick's number and wait for the next one.
  for (size_t i = 0; i < mEntries.size(); ++i) {
    if (!mEntries[i].action || mEntries[i].bornTick >= mTick) continue;
    if (!mEntries[i].target->isActive()) continue;
    // Protecting references: a step may remove and release its own node or action.
    Ref<Action> action = mEntries[i].action;
    Ref<Node> target(mEntries[i].target);
    action->step(dt);
    if (mEntries[i].action.get() == action.get() && action->isDone()) drop(i);
  }
  mTicking = false;
  compact();
}

void ActionRunner::add(Action* action, Node* target) {
  if (!action || !target) {
    log(LogPriority::Error, kTag, "runAction without an action or a node; ignored");
    return;
  }
  for (const Entry& e : mEntries) {
    if (e.action.get() == action) {
      log(LogPriority::Error, kTag, "runAction with an action that is already running; ignored");
      return;
    }
  }
  Ref<Action> keep(action);
  action->startWithTarget(target);
  mEntries.push_back(Entry{keep, target, mTick});
}

void ActionRunner::remove(Action* action, Node* target) {
  if (!action) return;
  for (size_t i = 0; i < mEntries.size(); ++i) {
    if (mEntries[i].action.get() == action && mEntries[i].target == target) {
      drop(i);
      break;
    }
  }
  if (!mTicking) compact();
}

void ActionRunner::removeAllFor(Node* target) {
  // Stopped actions are released only after the entries are consistent again: releasing one
  // may destroy nodes, which call back into the runner.
  std::vector<Ref<Action>> dropped;
  for (Entry& e : mEntries) {
    if (!e.action || e.target != target) continue;
    dropped.push_back(std::move(e.action));
    e.target = nullptr;
  }
  if (!mTicking) compact();
  for (Ref<Action>& a : dropped) a->stop();
}

int ActionRunner::countFor(const Node* target) const {
  return int(std::count_if(mEntries.begin(), mEntries.end(),
                           [target](const Entry& e) { return e.action && e.target == target; }));
}

size_t ActionRunner::size() const {
  return size_t(
      std::count_if(mEntries.begin(), mEntries.end(), [](const Entry& e) { return bool(e.action); }));
}

void ActionRunner::drop(size_t index) {
  Ref<Action> action = std::move(mEntries[index].action);
  mEntries[index].target = nullptr;
  action->stop();
}

void ActionRunner::compact() {
  std::erase_if(mEntries, [](const Entry& e) { return !e.action; });
}

}  // namespace engine
