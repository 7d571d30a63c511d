// The director's scene stack: requests queued by the calls, applied at the frame's scene-change step.
#include "engine/core/Runtime.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

// Queues scene calls as requests and applies a whole batch to the stack before any hook runs.
// applyToStack() edits the stack and collects the scenes that left it; then the new top is
// compared with the running scene. If they differ, switchTo() exits the old scene, cleans up the
// removed ones and enters the new top, so scenes in between are not entered. The stack and the
// requests have no lock, so they belong to the thread that steps the frames.
void exitScene(Scene* scene) {
  if (!scene->isRunning()) return;
  scene->onExitTransitionDidStart();
  scene->onExit();
}

// Indexed by the value of RequestKind, so the names must stay in the order of that enum.
const char* requestName(int kind) {
  static const char* names[] = {"run", "replace", "push", "pop", "pop to root"};
  return names[kind];
}

}  // namespace

void Runtime::runWithScene(Scene* scene) {
  // Only a waiting Run counts here. A waiting push or replace passes, which is why applyToStack()
  // tests the stack again.
  bool alreadyAsked = std::any_of(mRequests.begin(), mRequests.end(),
                                  [](const Request& r) { return r.kind == RequestKind::Run; });
  if (!mStack.empty() || alreadyAsked) {
    log(LogPriority::Error, "Runtime", "runWithScene refused: a scene already runs");
    return;
  }
  request(RequestKind::Run, scene);
}

void Runtime::replaceScene(Scene* scene) {
  request(RequestKind::Replace, scene);
}

void Runtime::pushScene(Scene* scene) {
  request(RequestKind::Push, scene);
}

void Runtime::popScene() {
  request(RequestKind::Pop, nullptr);
}

void Runtime::popToRootScene() {
  request(RequestKind::PopToRoot, nullptr);
}

void Runtime::request(RequestKind kind, Scene* scene) {
  bool needsScene = kind == RequestKind::Run || kind == RequestKind::Replace || kind == RequestKind::Push;
  if (needsScene && !scene) {
    logf(LogPriority::Error, "Runtime", "%s without a scene refused", requestName(static_cast<int>(kind)));
    return;
  }
  // The request's Ref retains the scene until the batch has been applied.
  mRequests.push_back(Request{kind, scene});
}

bool Runtime::inStack(const Scene* scene) const {
  return std::any_of(mStack.begin(), mStack.end(), [scene](const Ref<Scene>& s) { return s.get() == scene; });
}

void Runtime::setRunning(Scene* scene) {
  mRunning = scene;
  // Pairs with the acquire load in isSceneRunningAtomic().
  mSceneRunning.store(scene != nullptr, std::memory_order_release);
}

void Runtime::applySceneRequests() {
  if (mRequests.empty()) return;
  // NOTE: the batch is taken first, so requests made by exit and enter hooks wait a frame.
  std::vector<Request> batch;
  batch.swap(mRequests);

  std::vector<Ref<Scene>> removed;
  // With A running, replace(B) and push(C) in one frame give the stack B, C and removed = A. C is
  // entered now, B only once C is popped.
  for (const Request& r : batch) applyToStack(r, removed);
  Scene* incoming = mStack.empty() ? nullptr : mStack.back().get();
  if (incoming == mRunning) {
    // Nothing switches (a push and a pop in one frame): scenes that came and went never ran.
    for (const Ref<Scene>& scene : removed) {
      // A scene popped and pushed again in one batch is in both lists and must not be cleaned up.
      if (scene.get() != mRunning && !inStack(scene)) scene->cleanup();
    }
    return;
  }
  switchTo(incoming, removed);
}

void Runtime::applyToStack(const Request& r, std::vector<Ref<Scene>>& removed) {
  const char* name = requestName(static_cast<int>(r.kind));
  // Tests the stack as earlier requests of the batch left it, so popping A and then pushing A is
  // accepted.
  if (r.scene && inStack(r.scene)) {
    logf(LogPriority::Error, "Runtime", "%s refused: the scene is already on the stack", name);
    return;
  }
  switch (r.kind) {
    case RequestKind::Run:
      if (!mStack.empty()) {
        log(LogPriority::Error, "Runtime", "runWithScene refused: a scene already runs");
        return;
      }
      mStack.push_back(r.scene);
      return;
    case RequestKind::Replace:
      if (!mStack.empty()) {
        removed.push_back(mStack.back());
        mStack.pop_back();
      }
      mStack.push_back(r.scene);
      return;
    case RequestKind::Push:
      mStack.push_back(r.scene);
      return;
    case RequestKind::Pop:
      if (mStack.empty()) {
        log(LogPriority::Warn, "Runtime", "pop with no scene ignored");
        return;
      }
      removed.push_back(mStack.back());
      mStack.pop_back();
      return;
    case RequestKind::PopToRoot:
      while (mStack.size() > 1) {
        removed.push_back(mStack.back());
        mStack.pop_back();
      }
      return;
  }
}

void Runtime::switchTo(Scene* incoming, const std::vector<Ref<Scene>>& removed) {
  // Hooks can make the stack drop its references, as reset() does, so both scenes are held until
  // the switch ends.
  Ref<Scene> outgoing = mRunning;
  Ref<Scene> keepIncoming = incoming;
  // The running scene is the new one before any hook runs, so enter hooks see it running.
  setRunning(incoming);
  if (outgoing) {
    exitScene(outgoing);
    // A push leaves the outgoing scene stacked, so it only exits; a popped or replaced one is
    // cleaned up too.
    if (!inStack(outgoing)) outgoing->cleanup();
  }
  for (const Ref<Scene>& scene : removed) {
    if (scene.get() == outgoing.get() || inStack(scene)) continue;
    exitScene(scene);  // covered scenes already exited when they were covered
    scene->cleanup();
  }
  if (incoming) {
    // After an end this is reached only once startFrames() has been called, since a stopped loop
    // applies no requests.
    mEnded = false;
    incoming->onEnter();
    incoming->onEnterTransitionDidFinish();
    return;
  }
  log(LogPriority::Info, "Runtime", "the last scene was popped: the app ends");
  mEnded = true;
  mFramesRunning = false;
}

}  // namespace engine
