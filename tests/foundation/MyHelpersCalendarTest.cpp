// Calendar arithmetic: month steps, leap years, month lengths, weekdays and calendar rows.
#include "Classes/foundation/MyHelpers.h"

#include <gtest/gtest.h>

#include <climits>

#include "FoundationTestSupport.h"

namespace {

using foundation_test::ScopedTimeZone;
using namespace foundation_test::zones;

struct YearMonth {
  int year;
  int month;
  bool operator==(const YearMonth&) const = default;
};

std::ostream& operator<<(std::ostream& out, const YearMonth& ym) {
  return out << ym.year << "-" << ym.month;
}

TEST(MyHelpersCalendar, PrevAndNextMonthWrapAtTheYear) {
  struct Case {
    YearMonth from;
    YearMonth prev;
    YearMonth next;
  };
  const Case cases[] = {
      {{2024, 1}, {2023, 12}, {2024, 2}},
      {{2024, 12}, {2024, 11}, {2025, 1}},
      {{2024, 2}, {2024, 1}, {2024, 3}},
      {{2024, 7}, {2024, 6}, {2024, 8}},
      // Out-of-range months follow the same rules: 1 or less steps back into December.
      {{2024, 0}, {2023, 12}, {2024, 1}},
      {{2024, 13}, {2024, 12}, {2025, 1}},
  };
  for (const Case& c : cases) {
    YearMonth prev = c.from;
    MyHelpers::getPrevMonth(&prev.year, &prev.month);
    EXPECT_EQ(prev, c.prev) << "prev of " << c.from;
    YearMonth next = c.from;
    MyHelpers::getNextMonth(&next.year, &next.month);
    EXPECT_EQ(next, c.next) << "next of " << c.from;
  }
}

TEST(MyHelpersCalendar, LeapYearsAreGregorian) {
  struct Case {
    int year;
    bool leap;
  };
  for (Case c : {Case{2000, true}, Case{1900, false}, Case{2024, true}, Case{2023, false}, Case{2100, false},
                 Case{2400, true}, Case{1996, true}}) {
    EXPECT_EQ(MyHelpers::isLeapYear(c.year), c.leap) << c.year;
  }
}

TEST(MyHelpersCalendar, LastDayOfMonth) {
  struct Case {
    int year;
    int month;
    int days;
  };
  const Case cases[] = {
      {2024, 2, 29}, {2023, 2, 28}, {1900, 2, 28},  {2000, 2, 29},  {2023, 1, 31},  {2023, 4, 30},
      {2023, 6, 30}, {2023, 9, 30}, {2023, 11, 30}, {2023, 12, 31}, {2023, 13, 31}, {2023, 0, 31},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MyHelpers::getLastDayFromYearMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
  }
}

struct WeekdayCase {
  int year;
  int month;
  int day;
  int weekday;
};

constexpr WeekdayCase kWeekdays[] = {
    {2024, 1, 1, 1},
    {2023, 9, 1, 5},
    {2023, 4, 1, 6},
    {2015, 2, 1, 0},
    {2024, 3, 1, 5},
    {2000, 2, 29, 2},
    {1969, 12, 31, 3},
    {1900, 1, 1, 1},
    // Midnight did not exist in Sao Paulo on this day (daylight saving began at 00:00).
    {2018, 11, 4, 0},
};

class MyHelpersWeekdayInZone : public ::testing::TestWithParam<const char*> {};

TEST_P(MyHelpersWeekdayInZone, WeekdayOfLocalDates) {
  ScopedTimeZone zone(GetParam());
  for (const WeekdayCase& c : kWeekdays) {
    EXPECT_EQ(MyHelpers::getDayOfWeek(c.year, c.month, c.day), c.weekday)
        << c.year << "-" << c.month << "-" << c.day;
  }
}

INSTANTIATE_TEST_SUITE_P(Zones, MyHelpersWeekdayInZone, ::testing::Values(kUtc, kTokyo, kBerlin, kSaoPaulo));

TEST(MyHelpersCalendar, ImpossibleDateHasNoWeekday) {
  EXPECT_EQ(MyHelpers::getDayOfWeek(INT_MIN, 1, 1), -1);
  // The row count then falls back to that of a 31-day month whose 1st is neither Friday nor Saturday.
  EXPECT_EQ(MyHelpers::getWeeksOfMonth(INT_MIN, 1), 5);
}

TEST(MyHelpersCalendar, WeeksOfMonth) {
  struct Case {
    int year;
    int month;
    int rows;
  };
  const Case cases[] = {
      {2023, 9, 5},   // 30 days, 1st a Friday
      {2023, 4, 6},   // 30 days, 1st a Saturday
      {2024, 3, 6},   // 31 days, 1st a Friday
      {2021, 5, 6},   // 31 days, 1st a Saturday
      {2024, 1, 5},   // 31 days, 1st a Monday
      {2024, 11, 5},  // 30 days, 1st a Friday
      {2015, 2, 5},   // 28 days, 1st a Sunday
      {2024, 2, 5},   // 29 days, 1st a Thursday
      {2020, 2, 5},   // 29 days, 1st a Saturday: February is always 5
  };
  ScopedTimeZone zone(kTokyo);
  for (const Case& c : cases) {
    EXPECT_EQ(MyHelpers::getWeeksOfMonth(c.year, c.month), c.rows) << c.year << "-" << c.month;
  }
}

}  // namespace
