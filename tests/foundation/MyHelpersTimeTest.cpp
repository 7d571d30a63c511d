// The clock and today's date, read from the engine's manual clock in fixed time zones.
#include "Classes/foundation/MyHelpers.h"

#include <gtest/gtest.h>

#include "FoundationTestSupport.h"
#include "engine/core/Clock.h"

namespace {

using foundation_test::ScopedTimeZone;
using namespace foundation_test::zones;

// 2024-01-01 18:04:05 UTC: the 2nd already in Tokyo, still the 1st in Berlin.
constexpr double kWallStart = 1704132245.0;

// Puts the engine clock under the tests' control, starting at the same instant each time, so the
// expected texts can be written out in full.
class MyHelpersTimeTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Clock::useManual(kWallStart); }
  // The clock is shared, so it goes back to real time for the tests that follow.
  void TearDown() override { engine::Clock::useReal(); }
};

TEST_F(MyHelpersTimeTest, CurrentTimeIsTheEngineClock) {
  EXPECT_EQ(MyHelpers::getCurrentTime(), kWallStart);
  engine::Clock::advance(1.25);
  EXPECT_DOUBLE_EQ(MyHelpers::getCurrentTime(), kWallStart + 1.25);
  // The microsecond must survive: a float near 86400 moves in steps of about 0.008, so the value
  // has to stay a double all the way.
  engine::Clock::setManualWall(86400.000001);
  EXPECT_DOUBLE_EQ(MyHelpers::getCurrentTime(), 86400.000001);
}

TEST_F(MyHelpersTimeTest, CurrentTimeTextAndTodayAreLocal) {
  struct Case {
    const char* zone;
    const char* text;
    int year;
    int month;
    int day;
  };
  // Tokyo is nine hours ahead of UTC and Berlin one hour in winter, so 18:04:05 becomes 03:04:05
  // on the next day and 19:04:05 on the same one. Months count from 1.
  const Case cases[] = {
      {kTokyo, "2024/01/02 03:04:05", 2024, 1, 2},
      {kBerlin, "2024/01/01 19:04:05", 2024, 1, 1},
      {kUtc, "2024/01/01 18:04:05", 2024, 1, 1},
  };
  for (const Case& c : cases) {
    ScopedTimeZone zone(c.zone);
    EXPECT_EQ(MyHelpers::getCurrentTimeStr(), c.text) << c.zone;
    // Zero is no valid date part, so a value that getToday leaves unwritten fails the comparison.
    int year = 0;
    int month = 0;
    int day = 0;
    MyHelpers::getToday(&year, &month, &day);
    EXPECT_EQ(year, c.year) << c.zone;
    EXPECT_EQ(month, c.month) << c.zone;
    EXPECT_EQ(day, c.day) << c.zone;
  }
}

TEST_F(MyHelpersTimeTest, FractionOfASecondDoesNotRoundUp) {
  ScopedTimeZone zone(kUtc);
  engine::Clock::setManualWall(kWallStart + 0.999);
  EXPECT_EQ(MyHelpers::getCurrentTimeStr(), "2024/01/01 18:04:05");
}

TEST_F(MyHelpersTimeTest, TodayTurnsAtLocalMidnight) {
  // The zone must be set before the text is turned into seconds, as the text is read as local
  // time.
  ScopedTimeZone zone(kBerlin);
  // 2024-07-01 23:59:59 summer time in Berlin, then one second later.
  engine::Clock::setManualWall(MyHelpers::strDateTimeTo19700101Sec("2024-07-01 23:59:59"));
  int year = 0;
  int month = 0;
  int day = 0;
  MyHelpers::getToday(&year, &month, &day);
  EXPECT_EQ(day, 1);
  // Berlin is two hours ahead in summer, so this is 22:00:00 UTC, still the 1st there; a date
  // taken from UTC would not turn here.
  engine::Clock::advance(1.0);
  MyHelpers::getToday(&year, &month, &day);
  EXPECT_EQ(month, 7);
  EXPECT_EQ(day, 2);
  EXPECT_EQ(MyHelpers::getCurrentTimeStr(), "2024/07/02 00:00:00");
}

}  // namespace
