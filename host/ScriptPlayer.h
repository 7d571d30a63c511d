// Plays the scripted events at their times: taps and drags as touches with press, moves and release,
// the other events as they are.
#pragma once

#include <functional>
#include <vector>

#include "engine/base/Geometry.h"
#include "host/HostOptions.h"

namespace host {

enum class TouchPhase { Began, Moved, Ended };

/// Where played events go.
struct ScriptOutput {
  /// A touch of a tap or drag, in design points; each gesture has its own id, from 1 up.
  std::function<void(TouchPhase phase, int id, engine::Vec2 design)> touch;
  /// Back, background, foreground and screenshot events, when their time comes.
  std::function<void(const HostEvent& event)> event;
};

/// Pure timing: the host calls advance() once a frame with the seconds run so far.
class ScriptPlayer {
 public:
  /// Events in time order.
  explicit ScriptPlayer(std::vector<HostEvent> events);

  /// Plays what is due at `elapsed`: the events whose time has come (a tap or drag presses), then for
  /// each gesture pressed on an earlier call its next step: a drag's move along its line, the release
  /// once its seconds have passed (a tap of no hold releases on the next call).
  void advance(double elapsed, const ScriptOutput& out);
  /// The next time something is due after `elapsed` (an event, a release); a huge number when none.
  double nextDue(double elapsed) const;
  /// Every event played and every gesture released.
  bool finished() const { return mNext == mEvents.size() && mGestures.empty(); }

 private:
  struct Gesture {
    HostEvent event;
    int id;
  };
  std::vector<HostEvent> mEvents;
  size_t mNext = 0;
  std::vector<Gesture> mGestures;
  int mNextId = 1;
};

}  // namespace host
