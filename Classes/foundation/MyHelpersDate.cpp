// MyHelpers: reading local date-time texts.
#include "MyHelpers.h"

#include <ctime>

double MyHelpers::strDateTimeTo19700101Sec(const std::string& text) {
  std::tm tm{};
  // NOTE: parse errors leave the remaining fields zero, by design. The daylight-saving flag is left to
  // the system (-1): a fixed 0 would put every summer time in a DST zone one hour off.
  strptime(text.c_str(), "%Y-%m-%d %H:%M:%S", &tm);
  tm.tm_isdst = -1;
  return static_cast<double>(std::mktime(&tm));
}
