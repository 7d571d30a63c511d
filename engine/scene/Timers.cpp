// Fires node selectors once their interval has passed, in the order they were scheduled.
#include "engine/scene/Timers.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {
constexpr const char* kTag = "timers";
// Same tolerance as actions: 40 ticks of 0.025 s make one second.
constexpr double kTolerance = 1e-6;
}  // namespace

Timers& Timers::instance() {
  // NOTE: never destroyed, so nodes released during static destruction can still unregister.
  static Timers* timers = new Timers();
  return *timers;
}

void Timers::tick(float dt) {
  if (mTicking) {
    log(LogPriority::Error, kTag, "Timers::tick called from inside a tick; ignored");
    return;
  }
  mTicking = true;
  ++mTick;
  for (size_t i = 0; i < mEntries.size(); ++i) {
    Entry& e = mEntries[i];
    if (!e.alive || e.bornTick >= mTick || !e.target->isActive()) continue;
    e.sinceFired += std::max(0.0f, dt);
    if (e.sinceFired + kTolerance < e.interval) continue;
    fire(i, float(e.sinceFired));
  }
  mTicking = false;
  compact();
}

void Timers::fire(size_t index, float sinceFired) {
  Entry& e = mEntries[index];
  e.sinceFired = 0;
  // A copy: the selector may unschedule or replace itself, or release its node.
  Selector selector = e.repeat == Repeat::Once ? std::move(e.selector) : e.selector;
  Ref<Node> keep(e.target);
  if (e.repeat == Repeat::Once) drop(index);
  selector(sinceFired);
}

void Timers::schedule(Node* target, const std::string& key, Selector selector, float interval,
                      Repeat repeat) {
  if (!target || !selector) {
    log(LogPriority::Error, kTag, "schedule without a node or a selector; ignored");
    return;
  }
  unschedule(target, key);
  mEntries.push_back(
      Entry{target, key, std::move(selector), std::max(0.0f, interval), repeat, 0, mTick, true});
}

void Timers::unschedule(Node* target, const std::string& key) {
  for (size_t i = 0; i < mEntries.size(); ++i) {
    Entry& e = mEntries[i];
    if (e.alive && e.target == target && e.key == key) {
      drop(i);
      break;
    }
  }
  if (!mTicking) compact();
}

void Timers::unscheduleAll(Node* target) {
  for (size_t i = 0; i < mEntries.size(); ++i) {
    if (mEntries[i].alive && mEntries[i].target == target) drop(i);
  }
  if (!mTicking) compact();
}

bool Timers::isScheduled(const Node* target, const std::string& key) const {
  return std::any_of(mEntries.begin(), mEntries.end(),
                     [&](const Entry& e) { return e.alive && e.target == target && e.key == key; });
}

size_t Timers::size() const {
  return size_t(std::count_if(mEntries.begin(), mEntries.end(), [](const Entry& e) { return e.alive; }));
}

void Timers::drop(size_t index) {
  Entry& e = mEntries[index];
  e.alive = false;
  e.target = nullptr;
  mReleased.push_back(std::move(e.selector));
}

void Timers::compact() {
  std::erase_if(mEntries, [](const Entry& e) { return !e.alive; });
  // NOTE: dropped selectors are destroyed only now, with the entries consistent: their
  // captures may release nodes, whose destructors call back in here.
  std::vector<Selector> released;
  released.swap(mReleased);
}

}  // namespace engine
