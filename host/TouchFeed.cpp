// TouchFeed: one road for scripted and window touches into the input router.
#include "host/TouchFeed.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "engine/core/InputRouter.h"

namespace host {
namespace {

// Passes touches to the input router and measures how long each takes to show. send() routes a
// touch at once and queues a record of it; frameShown(), called after a frame with the same clock,
// settles the queued records when the router has nothing pending. Finished log lines gather until
// takeLines() collects them.
const char* phaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began:
      return "began";
    case TouchPhase::Moved:
      return "moved";
    case TouchPhase::Ended:
      return "ended";
  }
  return "";
}

}  // namespace

void TouchFeed::send(TouchPhase phase, int id, engine::Vec2 design, const std::string& origin, double elapsed,
                     double now) {
  const engine::TouchPoints touch = {{id, design}};
  auto& router = engine::InputRouter::instance();
  switch (phase) {
    case TouchPhase::Began:
      router.touchesBegan(touch);
      break;
    case TouchPhase::Moved:
      router.touchesMoved(touch);
      break;
    case TouchPhase::Ended:
      router.touchesEnded(touch);
      break;
  }
  std::string line;
  // Moves keep an empty line: they count in the timings but are not logged.
  if (phase != TouchPhase::Moved) {
    char text[200];
    std::snprintf(text, sizeof text, "%.3f s: %s%stouch %d %s at design (%.1f, %.1f)", elapsed,
                  origin.c_str(), origin.empty() ? "" : " -> ", id, phaseName(phase), double(design.x),
                  double(design.y));
    line = text;
  }
  mPending.push_back(Pending{line, now, mLastFrame});
}

void TouchFeed::frameShown(uint64_t frame, double now) {
  mLastFrame = frame;
  // While events are pending, all records wait for a later frame. mLastFrame has already advanced,
  // so new touches count from this frame.
  if (engine::InputRouter::instance().pendingEvents() != 0) return;  // not dispatched yet
  for (const Pending& p : mPending) {
    const double ms = (now - p.queuedAt) * 1000;
    // A touch sent after frame 10 and settled in frame 12 took 2 frames.
    const uint64_t frames = frame - p.framesBefore;
    ++mDispatched;
    mWorstMs = std::max(mWorstMs, ms);
    mWorstFrames = std::max(mWorstFrames, frames);
    if (p.line.empty()) continue;
    char tail[96];
    std::snprintf(tail, sizeof tail, ", dispatched in frame %llu, shown %.1f ms later",
                  static_cast<unsigned long long>(frame), ms);
    mLines.push_back(p.line + tail);
  }
  mPending.clear();
}

std::vector<std::string> TouchFeed::takeLines() {
  // Leaves the list empty, so each line is handed out once.
  return std::exchange(mLines, {});
}

}  // namespace host
