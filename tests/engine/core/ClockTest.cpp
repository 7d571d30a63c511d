// The injectable clock: manual stepping for tests, the system clocks for the host.
#include "engine/core/Clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include "CoreTestSupport.h"

namespace {

using coretest::LogCapture;
using engine::Clock;

// Checks the clock's manual and real modes through its static functions. The shared fixture puts
// the wall clock at kWallStart and the monotonic clock at its own fixed start, so expected values
// are plain offsets from those two. Time moves either directly through advance or by stepping
// runtime frames. The last case switches to the system clocks, where readings can only be compared
// within a tolerance.
class ClockTest : public coretest::CoreTest {};

TEST_F(ClockTest, ManualClockStandsStillUntilAdvanced) {
  EXPECT_TRUE(Clock::isManual());
  EXPECT_DOUBLE_EQ(Clock::now(), coretest::kWallStart);
  EXPECT_DOUBLE_EQ(Clock::monotonic(), Clock::kManualMonotonicStart);
  EXPECT_DOUBLE_EQ(Clock::now(), coretest::kWallStart);

  Clock::advance(0.5);
  EXPECT_DOUBLE_EQ(Clock::now(), coretest::kWallStart + 0.5);
  EXPECT_DOUBLE_EQ(Clock::monotonic(), Clock::kManualMonotonicStart + 0.5);
}

TEST_F(ClockTest, UseManualStartsBothClocksAgain) {
  Clock::advance(30);
  // Restarting drops the 30 seconds advanced above from both readings, not just from the wall
  // time.
  Clock::useManual(100);
  EXPECT_DOUBLE_EQ(Clock::now(), 100);
  EXPECT_DOUBLE_EQ(Clock::monotonic(), Clock::kManualMonotonicStart);
}

TEST_F(ClockTest, SettingTheWallClockBackLeavesTheMonotonicClockAlone) {
  Clock::advance(10);
  Clock::setManualWall(coretest::kWallStart - 3600);
  EXPECT_DOUBLE_EQ(Clock::now(), coretest::kWallStart - 3600);
  EXPECT_DOUBLE_EQ(Clock::monotonic(), Clock::kManualMonotonicStart + 10);
  Clock::advance(1);
  // advance counts on from the wall time just set: -3600 + 1 = -3599.
  EXPECT_DOUBLE_EQ(Clock::now(), coretest::kWallStart - 3599);
}

TEST_F(ClockTest, TimeNeverMovesBackward) {
  struct Case {
    const char* name;
    double amount;
  };
  // NaN compares false with everything, so a plain "less than zero" test would let it through. One
  // NaN or infinity added to the time would spoil every later sum.
  const Case cases[] = {{"negative", -1.0}, {"not a number", std::nan("")}, {"infinite", INFINITY}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture capture;
    Clock::advance(c.amount);
    EXPECT_DOUBLE_EQ(Clock::now(), coretest::kWallStart);
    EXPECT_DOUBLE_EQ(Clock::monotonic(), Clock::kManualMonotonicStart);
    EXPECT_TRUE(capture.has(engine::LogPriority::Error, "refused"));
  }
}

TEST_F(ClockTest, EachFrameMovesTheManualClockByItsTime) {
  rt().step(0.025f);
  rt().step(0.025f);
  // The tolerance covers the step being a float: 0.025f is not exactly 0.025 once widened to
  // double.
  EXPECT_NEAR(Clock::monotonic() - Clock::kManualMonotonicStart, 0.05, 1e-6);
  EXPECT_NEAR(Clock::now() - coretest::kWallStart, 0.05, 1e-6);

  // Time passes in the background too, though no frame work runs.
  rt().stopFrames();
  rt().step(1.0f);
  EXPECT_NEAR(Clock::monotonic() - Clock::kManualMonotonicStart, 1.05, 1e-6);
}

TEST_F(ClockTest, RealClockReadsTheSystemWithMicroseconds) {
  Clock::useReal();
  EXPECT_FALSE(Clock::isManual());
  double wall = Clock::now();
  ASSERT_GT(wall, 0);
  // std::time cuts to whole seconds and is read a moment later, hence the slack.
  EXPECT_NEAR(wall, static_cast<double>(std::time(nullptr)), 2.0);
  double micros = wall * 1e6;
  // For present-day times this product is near 1.7e15, where doubles lie 0.25 apart, so a
  // tolerance of 0.01 accepts whole numbers alone.
  EXPECT_NEAR(micros, std::round(micros), 0.01) << "whole microseconds";

  double first = Clock::monotonic();
  double second = Clock::monotonic();
  // Two reads may fall on the same tick, so equal values are allowed.
  EXPECT_GE(second, first);

  LogCapture capture;
  Clock::advance(5);  // no effect on the real clock
  EXPECT_NEAR(Clock::now(), static_cast<double>(std::time(nullptr)), 2.0);
  EXPECT_TRUE(capture.has(engine::LogPriority::Warn, "real clock"));
}

}  // namespace
