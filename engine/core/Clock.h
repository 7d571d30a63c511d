// The one injectable time source: the real clocks in the host, a manual clock in tests.
#pragma once

namespace engine {

/// Wall and monotonic time for the whole engine and game. Thread-safe.
///
/// In manual mode both clocks move only through advance() (and Runtime::step, which advances
/// the manual clock by each frame's dt), so every delay and timer is tested by stepping time.
class Clock {
 public:
  /// Where the manual monotonic clock starts, so that "0 = never" markers are long past.
  static constexpr double kManualMonotonicStart = 1000.0;

  /// Wall time: seconds since 1970-01-01 UTC with microseconds; -1 when it cannot be read.
  static double now();
  /// Seconds on a clock that never goes back (arbitrary origin); for intervals within one run.
  static double monotonic();

  /// Switches to the manual clock: now() answers wallStart, monotonic() kManualMonotonicStart.
  static void useManual(double wallStart);
  /// Moves both manual clocks forward; a negative or non-finite amount is refused with a log line.
  /// Does nothing (with a log line) on the real clock.
  static void advance(double seconds);
  /// Sets the manual wall clock alone (as a user setting the device clock); monotonic() is untouched.
  static void setManualWall(double wallSeconds);
  /// Back to the system clocks.
  static void useReal();
  static bool isManual();
};

}  // namespace engine
