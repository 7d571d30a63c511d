// The director: the scene stack, pause, the frame loop and one frame's fixed order of work.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"

namespace engine {

class Scene;
class View;

/// The one director, driven by whoever hosts the engine: the desktop host with the real clock,
/// tests with the manual clock, one step(dt) per frame.
///
/// One frame, in this order: hand-over queue → queued input → selectors (Timers) → actions
/// (ActionRunner) → pending scene changes → release pool. While paused, selectors and actions
/// do not advance; while the frame loop is stopped, no frame work runs at all.
///
/// Scene requests (run, replace, push, pop, pop to root) never act inside the call: they are
/// applied in the order made at the scene-change step of the next frame; a request made during
/// that step waits for the frame after.
class Runtime {
 public:
  static Runtime& instance();

  // --- Scenes -----------------------------------------------------------------------------
  /// The first scene; refused with a log line when a scene already runs or is requested.
  void runWithScene(Scene* scene);
  /// The new scene takes the running one's place; the old one exits and is cleaned up.
  /// With no scene at all it acts as runWithScene.
  void replaceScene(Scene* scene);
  /// Covers the running scene, which exits (paused, its actions kept) and enters again on pop.
  void pushScene(Scene* scene);
  /// Removes the running scene (exit, clean-up); popping the last one ends the app.
  void popScene();
  /// Removes every scene above the root.
  void popToRootScene();
  /// The scene whose tree is running; null before the first scene and after the last pop.
  Scene* runningScene() const { return mRunning; }
  /// Scenes on the stack (covered ones included).
  size_t sceneStackSize() const { return mStack.size(); }
  /// Requests waiting for the next scene-change step.
  size_t pendingSceneRequests() const { return mRequests.size(); }
  /// Whether a scene runs; safe to read from any thread.
  bool isSceneRunningAtomic() const { return mSceneRunning.load(std::memory_order_acquire); }
  /// True once the last scene was popped: no scene runs and the frame loop has stopped.
  bool hasEnded() const { return mEnded; }

  // --- Time -------------------------------------------------------------------------------
  /// Freezes selectors and actions; the hand-over queue and input go on.
  void pause();
  void resume();
  bool isPaused() const { return mPaused; }
  /// Stops the frame loop (calling it twice is fine); no frame work runs until startFrames().
  void stopFrames();
  void startFrames();
  bool framesRunning() const { return mFramesRunning; }
  /// Seconds between frames the host should keep; a value that is not positive is refused.
  void setFrameInterval(double seconds);
  double frameInterval() const { return mFrameInterval; }
  /// Accepted and ignored: nothing is drawn headless.
  void setDisplayStats(bool show) { mDisplayStats = show; }
  bool isDisplayStats() const { return mDisplayStats; }

  /// One frame of dt seconds. On the manual clock the clock first moves forward by dt (also
  /// while the frame loop is stopped: time passes in the background too).
  void step(float dt);
  /// count frames of dt each.
  void stepFrames(int count, float dt);
  /// Frames run since start (or reset); stopped frames do not count.
  uint64_t frameCount() const { return mFrameCount; }

  // --- View and sizes ---------------------------------------------------------------------
  /// The game view; null until the host (or the application) gives one.
  View* view() const { return mView.get(); }
  /// Takes the view (retained) and keeps the window size in step with it.
  void setView(View* view);
  /// The frame size until a design resolution is set, then the design size; (0, 0) without a view.
  Size windowSize() const;
  /// Pixels per point of the chosen resolution folder (forwarded to the resources' content scale).
  void setContentScale(float pixelsPerPoint);
  float contentScale() const;

  // --- Tests ------------------------------------------------------------------------------
  /// A fresh start: every scene ends (exit, clean-up) and is released, scene requests, the
  /// hand-over queue and queued input are dropped, the view is released, pause and the stopped
  /// loop are cleared, the frame count and content scale start again, the calling thread
  /// becomes the game thread and the release pool is drained.
  void reset();

 private:
  Runtime();
  enum class RequestKind { Run, Replace, Push, Pop, PopToRoot };
  struct Request {
    RequestKind kind;
    Ref<Scene> scene;
  };

  void request(RequestKind kind, Scene* scene);
  void applySceneRequests();
  void applyToStack(const Request& r, std::vector<Ref<Scene>>& removed);
  void switchTo(Scene* incoming, const std::vector<Ref<Scene>>& removed);
  bool inStack(const Scene* scene) const;
  void setRunning(Scene* scene);
  void syncWindowSize();

  std::vector<Ref<Scene>> mStack;  // root first; the last one is the running scene after a switch
  std::vector<Request> mRequests;
  Scene* mRunning = nullptr;
  std::atomic<bool> mSceneRunning{false};
  bool mEnded = false;
  bool mInStep = false;

  bool mPaused = false;
  bool mFramesRunning = true;
  double mFrameInterval = 1.0 / 60;
  bool mDisplayStats = false;
  uint64_t mFrameCount = 0;

  Ref<View> mView;
};

}  // namespace engine
