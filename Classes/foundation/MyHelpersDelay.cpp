// MyHelpers: delayed calls, run as actions of a node so that they die with it.
#include "MyHelpers.h"

#include <utility>

#include "engine/actions/Actions.h"
#include "engine/core/GameThread.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/scene/Node.h"

namespace {

constexpr const char* kTag = "MyHelpers";

void runDelay(float seconds, std::function<void()> callback, engine::Node* node) {
  if (node == nullptr) node = engine::Runtime::instance().runningScene();
  if (node == nullptr) {
    engine::log(engine::LogPriority::Warn, kTag, "delay: no node and no running scene; the call is dropped");
    return;
  }
  node->runAction(engine::act::chain({engine::act::wait(seconds), engine::act::call(std::move(callback))}));
}

}  // namespace

void MyHelpers::delay(float seconds, std::function<void()> callback, engine::Node* node) {
  if (!callback) return;
  if (engine::GameThread::isBound() && !engine::GameThread::isCurrent()) {
    // NOTE: actions belong to the game thread. A caller on another thread is a fault of the caller;
    // the call is handed over rather than racing the frame (a given node must outlive the hand-over).
    engine::log(engine::LogPriority::Warn, kTag, "delay called off the game thread; handed over");
    engine::GameThread::post([seconds, callback = std::move(callback), node]() mutable {
      runDelay(seconds, std::move(callback), node);
    });
    return;
  }
  runDelay(seconds, std::move(callback), node);
}
