// The hand-over queue: work posted from any thread runs on the game thread at the start of a frame.
#pragma once

#include <cstddef>
#include <functional>

namespace engine {

/// A thread-safe FIFO drained once per frame by the runtime (also while the director is paused;
/// never while the frame loop is stopped). Closures posted while the queue drains run in the
/// next frame.
class GameThread {
 public:
  using Task = std::function<void()>;

  /// Queues fn for the next drain, whatever thread calls (it never runs inside the call).
  static void post(Task fn);
  /// Runs fn at once when called on the game thread; posts it from any other thread.
  static void runOrPost(Task fn);
  /// True on the thread recorded by bindToCurrentThread().
  static bool isCurrent();
  /// Records the calling thread as the game thread (the runtime does so at start).
  static void bindToCurrentThread();
  /// Forgets the game thread: isCurrent() is false everywhere until the next bind.
  static void unbind();
  static bool isBound();

  /// Runs the closures queued before this call, in order; answers how many ran.
  /// NOTE: a closure that throws is logged and the rest of the batch still runs.
  static size_t drain();
  /// Closures waiting for the next drain.
  static size_t pending();
  /// Drops every waiting closure without running it (test reset).
  static void clear();
};

}  // namespace engine
