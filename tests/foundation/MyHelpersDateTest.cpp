// Local date-time texts read into seconds since 1970, in fixed time zones.
#include "Classes/foundation/MyHelpers.h"

#include <gtest/gtest.h>

#include "FoundationTestSupport.h"

namespace {

using foundation_test::ScopedTimeZone;
using namespace foundation_test::zones;

TEST(MyHelpersDate, LocalDateTimeTextToSeconds) {
  struct Case {
    const char* zone;
    const char* text;
    double seconds;
  };
  const Case cases[] = {
      {kTokyo, "2024-01-02 03:04:05", 1704132245},
      {kUtc, "2024-01-02 03:04:05", 1704164645},
      {kBerlin, "2024-01-02 03:04:05", 1704161045},
      // Summer time: a fixed "no daylight saving" flag would answer one hour later.
      {kBerlin, "2024-07-02 03:04:05", 1719882245},
      {kSaoPaulo, "2024-07-02 03:04:05", 1719900245},
      // Fields that do not parse stay zero: a date alone is its midnight.
      {kTokyo, "2024-01-02", 1704121200},
      {kBerlin, "2024-01-02 00:00:00", 1704150000},
  };
  for (const Case& c : cases) {
    ScopedTimeZone zone(c.zone);
    EXPECT_EQ(MyHelpers::strDateTimeTo19700101Sec(c.text), c.seconds) << c.zone << " " << c.text;
  }
}

TEST(MyHelpersDate, SameTextDiffersByTheZoneOffset) {
  double tokyo;
  double berlin;
  {
    ScopedTimeZone zone(kTokyo);
    tokyo = MyHelpers::strDateTimeTo19700101Sec("2024-07-02 03:04:05");
  }
  {
    ScopedTimeZone zone(kBerlin);
    berlin = MyHelpers::strDateTimeTo19700101Sec("2024-07-02 03:04:05");
  }
  EXPECT_EQ(berlin - tokyo, 7 * 3600);  // +09:00 against summer time +02:00
}

}  // namespace
