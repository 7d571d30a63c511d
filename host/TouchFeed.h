// Touches from the script or the window into the engine's input router, in design points, with a log
// line for each press and release and the time from each touch to the frame that dispatched it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "host/ScriptPlayer.h"

namespace host {

class TouchFeed {
 public:
  /// Queues a touch for the next frame's input step; `origin` says where it came from ("" for the
  /// script), `elapsed` the run's seconds and `now` the monotonic time for the latency.
  void send(TouchPhase phase, int id, engine::Vec2 design, const std::string& origin, double elapsed,
            double now);
  /// After a frame was stepped and shown: the touches it dispatched get their log lines, ending with
  /// the frame and the milliseconds from the touch to it.
  void frameShown(uint64_t frame, double now);
  /// The log lines completed so far, oldest first, taken away.
  std::vector<std::string> takeLines();

  /// Touches dispatched, and the worst time and number of frames from one to the frame that showed it.
  long dispatched() const { return mDispatched; }
  double worstMilliseconds() const { return mWorstMs; }
  uint64_t worstFrames() const { return mWorstFrames; }

 private:
  struct Pending {
    std::string line;  // empty for a move (counted, not logged)
    double queuedAt;
    uint64_t framesBefore;
  };
  std::vector<Pending> mPending;
  std::vector<std::string> mLines;
  uint64_t mLastFrame = 0;
  long mDispatched = 0;
  double mWorstMs = 0;
  uint64_t mWorstFrames = 0;
};

}  // namespace host
