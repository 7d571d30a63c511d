// MyHelpers: month arithmetic and weekdays for the monthly calendars, in local time.
#include "MyHelpers.h"

#include <climits>
#include <ctime>

// Steps a year and month pair in place by one month, and answers month lengths, weekdays and the
// number of week rows a month fills in a calendar. The row count combines the month's length with
// the weekday of its 1st, which mktime works out in local time.
void MyHelpers::getPrevMonth(int* year, int* month) {
  if (*month >= 2) {
    *month -= 1;
    return;
  }
  *month = 12;
  *year -= 1;
}

void MyHelpers::getNextMonth(int* year, int* month) {
  *month += 1;
  if (*month <= 12) return;
  *month = 1;
  *year += 1;
}

bool MyHelpers::isLeapYear(int year) {
  if (year % 400 == 0) return true;
  return year % 4 == 0 && year % 100 != 0;
}

int MyHelpers::getLastDayFromYearMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2) return isLeapYear(year) ? 29 : 28;
  if (month < 1 || month > 12) return 31;
  return kDays[month - 1];
}

int MyHelpers::getDayOfWeek(int year, int month, int day) {
  // Widened before the subtraction, so a year near INT_MIN cannot overflow; the range test then
  // guards the narrowing into tm_year.
  long long tmYear = static_cast<long long>(year) - 1900;
  if (tmYear < INT_MIN || tmYear > INT_MAX) return -1;
  std::tm tm{};
  tm.tm_year = static_cast<int>(tmYear);
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_isdst = -1;
  // NOTE: mktime may legitimately answer -1 (one second before 1970 UTC); an untouched weekday tells
  // a real failure apart.
  tm.tm_wday = -1;
  std::time_t t = std::mktime(&tm);
  if (t == static_cast<std::time_t>(-1) && tm.tm_wday == -1) return -1;
  return tm.tm_wday;
}

int MyHelpers::getWeeksOfMonth(int year, int month) {
  if (month == 2) return 5;
  int days = getLastDayFromYearMonth(year, month);
  int first = getDayOfWeek(year, month, 1);
  static constexpr int kFriday = 5;
  static constexpr int kSaturday = 6;
  if (days == 30) return first == kSaturday ? 6 : 5;
  // In rows starting on Sunday, 31 days from a Friday fill 5 + 31 = 36 cells, one more than five
  // rows hold.
  return (first == kFriday || first == kSaturday) ? 6 : 5;
}
