// The director's frame loop, pause, view and sizes; the scene stack lives in RuntimeScenes.cpp.
#include "engine/core/Runtime.h"

#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/GameThread.h"
#include "engine/core/InputRouter.h"
#include "engine/core/View.h"
#include "engine/log/Log.h"
#include "engine/resources/ContentScale.h"
#include "engine/scene/ActionRunner.h"
#include "engine/scene/Node.h"
#include "engine/scene/Timers.h"
#include "engine/scene/Window.h"

namespace engine {

namespace {
// Drives the engine one frame at a time: step() screens its input, then runs the queues, timers,
// actions, scene changes and release pool in turn. Pausing skips only the middle part, while
// stopping the loop skips the whole frame. The view reports its size changes through a handler,
// which passes the resulting size on to the window. reset() ends the scenes first and only then
// puts the remaining state back, because exit hooks can still call into the director.
constexpr double kDefaultFrameInterval = 1.0 / 60;
}

Runtime::Runtime() = default;

Runtime& Runtime::instance() {
  static Runtime runtime;
  return runtime;
}

void Runtime::pause() {
  mPaused = true;
}

void Runtime::resume() {
  mPaused = false;
}

void Runtime::stopFrames() {
  mFramesRunning = false;
}

void Runtime::startFrames() {
  mFramesRunning = true;
}

void Runtime::setFrameInterval(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) {
    logf(LogPriority::Error, "Runtime", "frame interval %f refused", seconds);
    return;
  }
  mFrameInterval = seconds;
}

void Runtime::step(float dt) {
  if (!std::isfinite(dt) || dt < 0) {
    logf(LogPriority::Error, "Runtime", "frame time %f read as 0", dt);
    dt = 0;
  }
  // Tested before the clock moves, so a refused nested call does not advance manual time either.
  if (mInStep) {
    log(LogPriority::Error, "Runtime", "step called from inside a frame: ignored");
    return;
  }
  if (Clock::isManual()) Clock::advance(dt);
  if (!mFramesRunning) return;

  // Cleared however the frame is left, so one bad frame cannot block every later one.
  struct InStep {
    bool& flag;
    explicit InStep(bool& f) : flag(f) { flag = true; }
    ~InStep() { flag = false; }
  } inStep(mInStep);
  if (!GameThread::isBound()) GameThread::bindToCurrentThread();
  GameThread::drain();
  InputRouter::instance().dispatchQueued();
  // Read after the queues have run, so a pause() made there already holds back this frame's
  // timers. One made by a timer still lets this frame's actions run.
  if (!mPaused) {
    Timers::instance().tick(dt);
    ActionRunner::instance().tick(dt);
  }
  applySceneRequests();
  ReleasePool::instance().drain();
  ++mFrameCount;
}

void Runtime::stepFrames(int count, float dt) {
  for (int i = 0; i < count; ++i) step(dt);
}

void Runtime::setView(View* view) {
  // The old view may be kept alive elsewhere; without this its changes would go on calling the
  // director.
  if (mView) mView->setChangeHandler(nullptr);
  mView = view;
  if (mView) mView->setChangeHandler([this] { syncWindowSize(); });
  syncWindowSize();
}

Size Runtime::windowSize() const {
  if (!mView) return Size();
  return mView->hasDesignResolution() ? mView->designResolutionSize() : mView->frameSize();
}

void Runtime::syncWindowSize() {
  setWindowSize(windowSize());
}

void Runtime::setContentScale(float pixelsPerPoint) {
  engine::setContentScale(pixelsPerPoint);
}

float Runtime::contentScale() const {
  return engine::contentScale();
}

void Runtime::reset() {
  mRequests.clear();
  Ref<Scene> running = mRunning;
  // Cleared before the exit hooks, so they find no running scene; the local reference keeps the
  // scene alive meanwhile.
  setRunning(nullptr);
  if (running && running->isRunning()) {
    running->onExitTransitionDidStart();
    running->onExit();
  }
  std::vector<Ref<Scene>> stack;
  // Moved out first, so a clean-up that calls the director sees an empty stack and cannot disturb
  // the loop below.
  stack.swap(mStack);
  for (const Ref<Scene>& scene : stack) scene->cleanup();
  stack.clear();
  running.reset();
  mRequests.clear();  // exit hooks may have asked for more

  GameThread::clear();
  GameThread::bindToCurrentThread();
  InputRouter::instance().reset();

  mEnded = false;
  mInStep = false;
  mPaused = false;
  mFramesRunning = true;
  mFrameInterval = kDefaultFrameInterval;
  mDisplayStats = false;
  mFrameCount = 0;
  // Also detaches the handler and brings the window size to (0, 0).
  setView(nullptr);
  engine::setContentScale(1);
  ReleasePool::instance().drain();
}

}  // namespace engine
