// The real and manual clocks behind Clock.
#include "engine/core/Clock.h"

#include <cmath>
#include <ctime>
#include <mutex>

#include "engine/log/Log.h"

namespace engine {
namespace {

// One lock guards the mode and both manual values, so advance() moves the two clocks as a single
// step for other threads.
struct ClockState {
  std::mutex lock;
  bool manual = false;
  double wall = 0;
  double mono = Clock::kManualMonotonicStart;
};

ClockState& state() {
  static ClockState s;
  return s;
}

double readClock(clockid_t id) {
  timespec ts{};
  if (clock_gettime(id, &ts) != 0) return -1;
  // Whole microseconds, as the game's time stamps carry them.
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec / 1000) / 1e6;
}

}  // namespace

double Clock::now() {
  ClockState& s = state();
  {
    // The lock covers the mode check and the manual value only; the system clock is read after it
    // is released.
    std::lock_guard<std::mutex> guard(s.lock);
    if (s.manual) return s.wall;
  }
  return readClock(CLOCK_REALTIME);
}

double Clock::monotonic() {
  ClockState& s = state();
  {
    std::lock_guard<std::mutex> guard(s.lock);
    if (s.manual) return s.mono;
  }
  return readClock(CLOCK_MONOTONIC);
}

void Clock::useManual(double wallStart) {
  ClockState& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  s.manual = true;
  s.wall = wallStart;
  // Calling this again while already manual also restarts the monotonic value, so intervals must
  // not span the call.
  s.mono = kManualMonotonicStart;
}

void Clock::advance(double seconds) {
  // NaN < 0 is false, so the sign test alone would let NaN through, and once added it would stay
  // in both clocks.
  if (!std::isfinite(seconds) || seconds < 0) {
    logf(LogPriority::Error, "Clock", "advance by %f refused: time only moves forward", seconds);
    return;
  }
  ClockState& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  if (!s.manual) {
    log(LogPriority::Warn, "Clock", "advance ignored: the real clock is in use");
    return;
  }
  // After useManual(100), advance(2.5) leaves wall at 102.5 and mono at 1002.5.
  s.wall += seconds;
  s.mono += seconds;
}

void Clock::setManualWall(double wallSeconds) {
  ClockState& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  if (!s.manual) {
    log(LogPriority::Warn, "Clock", "setManualWall ignored: the real clock is in use");
    return;
  }
  // Unlike advance(), this may move the wall time backwards.
  s.wall = wallSeconds;
}

void Clock::useReal() {
  ClockState& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  s.manual = false;
}

bool Clock::isManual() {
  ClockState& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.manual;
}

}  // namespace engine
