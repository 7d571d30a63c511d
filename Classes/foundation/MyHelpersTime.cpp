// MyHelpers: the wall clock and today's local date, read from the engine clock.
#include "MyHelpers.h"

#include <cmath>
#include <ctime>

#include "engine/core/Clock.h"

namespace {

// Local broken-down time of the engine clock's now; false when the clock or the conversion fails.
bool localNow(std::tm* out) {
  double now = MyHelpers::getCurrentTime();
  if (now < 0) return false;
  std::time_t seconds = static_cast<std::time_t>(std::floor(now));
  return localtime_r(&seconds, out) != nullptr;
}

}  // namespace

double MyHelpers::getCurrentTime() {
  return engine::Clock::now();
}

std::string MyHelpers::getCurrentTimeStr() {
  std::tm tm{};
  if (!localNow(&tm)) return std::string();
  return formatString("%04d/%02d/%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                      tm.tm_hour, tm.tm_min, tm.tm_sec);
}

void MyHelpers::getToday(int* year, int* month, int* day) {
  std::tm tm{};
  if (!localNow(&tm)) return;
  *year = tm.tm_year + 1900;
  *month = tm.tm_mon + 1;
  *day = tm.tm_mday;
}
