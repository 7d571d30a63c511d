// The hand-over queue behind GameThread.
#include "engine/core/GameThread.h"

#include <deque>
#include <exception>
#include <mutex>
#include <thread>

#include "engine/log/Log.h"

namespace engine {
namespace {

struct QueueState {
  std::mutex lock;
  std::deque<GameThread::Task> tasks;
  std::thread::id gameThread;
  bool bound = false;
};

QueueState& state() {
  static QueueState s;
  return s;
}

// Catches everything a closure throws, so that one failure cannot end the drain loop or reach the
// caller of runOrPost().
void runGuarded(const GameThread::Task& task) {
  try {
    task();
  } catch (const std::exception& e) {
    logf(LogPriority::Error, "GameThread", "posted work failed: %s", e.what());
  } catch (...) {
    log(LogPriority::Error, "GameThread", "posted work failed with an unknown error");
  }
}

}  // namespace

void GameThread::post(Task fn) {
  if (!fn) {
    log(LogPriority::Warn, "GameThread", "empty closure not posted");
    return;
  }
  QueueState& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  s.tasks.push_back(std::move(fn));
}

void GameThread::runOrPost(Task fn) {
  if (!fn) {
    log(LogPriority::Warn, "GameThread", "empty closure not run");
    return;
  }
  // isCurrent() has released the lock by the time it returns, so fn may itself post without
  // deadlock. Run this way, fn overtakes closures already queued. While no thread is bound the
  // test is false everywhere and fn is queued.
  if (isCurrent()) {
    runGuarded(fn);
    return;
  }
  post(std::move(fn));
}

bool GameThread::isCurrent() {
  QueueState& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  // Both fields are read under one lock, so a bind or unbind on another thread is seen whole.
  return s.bound && s.gameThread == std::this_thread::get_id();
}

void GameThread::bindToCurrentThread() {
  QueueState& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  s.gameThread = std::this_thread::get_id();
  s.bound = true;
}

void GameThread::unbind() {
  QueueState& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  s.bound = false;
  s.gameThread = std::thread::id();
}

bool GameThread::isBound() {
  QueueState& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.bound;
}

size_t GameThread::drain() {
  std::deque<Task> batch;
  {
    QueueState& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    // The swap keeps the lock short and leaves it free while closures run, so they can call
    // post(). With A and B queued and A posting C, this call answers 2 and C stays pending.
    batch.swap(s.tasks);
  }
  // NOTE: the batch is taken out first, so closures posted while it runs wait for the next drain.
  for (const Task& task : batch) runGuarded(task);
  // Closures that threw are counted too.
  return batch.size();
}

size_t GameThread::pending() {
  QueueState& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.tasks.size();
}

void GameThread::clear() {
  std::deque<Task> dropped;
  {
    QueueState& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    // Only the waiting closures go; the thread binding stays as it is.
    dropped.swap(s.tasks);
  }
  // Destroyed outside the lock: a closure's captures may post again when they go.
}

}  // namespace engine
