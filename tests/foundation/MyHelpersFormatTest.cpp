// Formatting and logging: printf-style texts, the fixed buffer cut, and the platform log route.
#include "Classes/foundation/MyHelpers.h"

#include <gtest/gtest.h>

#include "FoundationTestSupport.h"

namespace {

using foundation_test::LogCapture;

// A text whose every position differs from its neighbours, so a cut in the wrong place shows.
std::string patterned(size_t length) {
  std::string text(length, ' ');
  // The letters repeat every 26 positions, so a shift by a multiple of 26 would look the same; the
  // length checks catch that case.
  for (size_t i = 0; i < length; ++i) text[i] = static_cast<char>('a' + i % 26);
  return text;
}

TEST(MyHelpersFormat, FormatsLikePrintf) {
  EXPECT_EQ(MyHelpers::formatString("game.clearCount.%d", 5), "game.clearCount.5");
  // The double nearest to 1.235 lies slightly above it, so two decimals round up to 1.24. %03d
  // pads 7 with zeros to 007.
  EXPECT_EQ(MyHelpers::formatString("%s/%03d %.2f %c", "deal", 7, 1.235, 'x'), "deal/007 1.24 x");
  // The smallest long long is built by subtraction, because the literal 9223372036854775808 does
  // not fit the type before the minus sign applies.
  EXPECT_EQ(MyHelpers::formatString("%lld", -9223372036854775807LL - 1), "-9223372036854775808");
  EXPECT_EQ(MyHelpers::formatString("%s", ""), "");
}

TEST(MyHelpersFormat, LongResultsAreCutToTheBuffer) {
  struct Case {
    size_t length;
    size_t expected;
  };
  // One byte of the buffer goes to the terminating zero, so a buffer of 10240 holds 10239
  // characters.
  const size_t limit = MyHelpers::kFormatBufferSize - 1;
  ASSERT_EQ(limit, 10239u);
  // The lengths sit on both sides of the limit: 10240 loses one character, 10239 fits exactly and
  // 10238 stays below it.
  for (Case c :
       {Case{12000, limit}, Case{limit + 1, limit}, Case{limit, limit}, Case{limit - 1, limit - 1}}) {
    std::string source = patterned(c.length);
    std::string result = MyHelpers::formatString("%s", source.c_str());
    EXPECT_EQ(result.size(), c.expected) << "length " << c.length;
    EXPECT_EQ(result, source.substr(0, c.expected)) << "length " << c.length;
  }
}

TEST(MyHelpersFormat, CutCountsTheWholeFormattedText) {
  // The body leaves nine characters of room. The full text has 10230 + 12 = 10242 characters, so
  // the result ends in "-123456-t" and loses "ail".
  std::string body = patterned(10230);
  std::string result = MyHelpers::formatString("%s-%d-%s", body.c_str(), 123456, "tail");
  std::string full = body + "-123456-tail";
  EXPECT_EQ(result, full.substr(0, 10239));
}

TEST(MyHelpersFormat, LogGoesToThePlatformLogAtDebug) {
  // The capture has to exist before the call, since it can only hold lines logged while it is in
  // place.
  LogCapture logs;
  MyHelpers::log("save game %d", 3);
  // This is an assertion that stops the test, because the checks below index the first line.
  ASSERT_EQ(logs.lines().size(), 1u);
  EXPECT_EQ(logs.lines()[0].priority, engine::LogPriority::Debug);
  EXPECT_EQ(logs.lines()[0].tag, "MyHelpers");
  EXPECT_EQ(logs.lines()[0].text, "save game 3");
}

TEST(MyHelpersFormat, LogUsesTheSameCut) {
  LogCapture logs;
  std::string source = patterned(12000);
  MyHelpers::log("%s", source.c_str());
  ASSERT_EQ(logs.lines().size(), 1u);
  EXPECT_EQ(logs.lines()[0].text, source.substr(0, 10239));
}

TEST(MyHelpersFormat, DebugLogWritesNothing) {
  LogCapture logs;
  MyHelpers::debugLog("debug %d", 1);
  EXPECT_TRUE(logs.lines().empty());
}

}  // namespace
