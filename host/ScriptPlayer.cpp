// ScriptPlayer: events by time, gestures stepped a frame at a time.
#include "host/ScriptPlayer.h"

#include <algorithm>
#include <cfloat>

namespace host {
namespace {

// NOTE: a small allowance, so a time that is a whole number of frames is not one frame late.
constexpr double kAllowance = 1e-9;

bool isGesture(const HostEvent& e) {
  return e.kind == HostEvent::Kind::Tap || e.kind == HostEvent::Kind::Drag;
}

engine::Vec2 along(const HostEvent& e, double elapsed) {
  const double t = e.hold > 0 ? std::clamp((elapsed - e.at) / e.hold, 0.0, 1.0) : 1.0;
  return engine::Vec2(float(e.from.x + (e.to.x - e.from.x) * t), float(e.from.y + (e.to.y - e.from.y) * t));
}

}  // namespace

ScriptPlayer::ScriptPlayer(std::vector<HostEvent> events) : mEvents(std::move(events)) {}

void ScriptPlayer::advance(double elapsed, const ScriptOutput& out) {
  // Gestures pressed on an earlier call move on or release; the ones pressed below wait a call.
  for (auto it = mGestures.begin(); it != mGestures.end();) {
    const HostEvent& e = it->event;
    const bool done = elapsed + kAllowance >= e.at + e.hold;
    if (e.kind == HostEvent::Kind::Drag) out.touch(TouchPhase::Moved, it->id, along(e, elapsed));
    if (!done) {
      ++it;
      continue;
    }
    out.touch(TouchPhase::Ended, it->id, e.to);
    it = mGestures.erase(it);
  }
  for (; mNext < mEvents.size() && elapsed + kAllowance >= mEvents[mNext].at; ++mNext) {
    const HostEvent& e = mEvents[mNext];
    if (!isGesture(e)) {
      out.event(e);
      continue;
    }
    mGestures.push_back(Gesture{e, mNextId++});
    out.touch(TouchPhase::Began, mGestures.back().id, e.from);
  }
}

double ScriptPlayer::nextDue(double elapsed) const {
  double due = DBL_MAX;
  if (mNext < mEvents.size()) due = mEvents[mNext].at;
  for (const Gesture& g : mGestures) {
    const double release = g.event.at + g.event.hold;
    if (release > elapsed + kAllowance) due = std::min(due, release);
  }
  return due;
}

}  // namespace host
