// Percent-encoding, Base64, hex texts and the six-digit transfer code.
#include "Classes/foundation/MyHelpers.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>

namespace {

TEST(MyHelpersEncodingTest, UrlEncodeKeepsOnlyUnreservedCharacters) {
  struct Case {
    std::string text;
    const char* encoded;
  };
  const Case cases[] = {
      {"", ""},
      {"AZaz09-._~", "AZaz09-._~"},
      // A space, a slash, a tilde and a Japanese character (three UTF-8 bytes, lower-case hex).
      {"a b/c~\xE6\x97\xA5", "a%20b%2fc~%e6%97%a5"},
      {"+&=%?#", "%2b%26%3d%25%3f%23"},
      {"x&y", "x%26y"},
      {std::string("\0\x7f\xff", 3), "%00%7f%ff"},
      {"\r\n", "%0d%0a"},
  };
  for (const Case& c : cases) EXPECT_EQ(MyHelpers::urlEncode(c.text), c.encoded) << c.encoded;
}

TEST(MyHelpersEncodingTest, Base64OfTheStandardVectors) {
  struct Case {
    const char* text;
    const char* encoded;
  };
  // RFC 4648 section 10, and the user:password pair of a Basic authorisation header.
  const Case cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {"user:password", "dXNlcjpwYXNzd29yZA=="},
  };
  for (const Case& c : cases) EXPECT_EQ(MyHelpers::base64Encode(c.text), c.encoded) << c.text;
  // No line breaks, however long.
  EXPECT_EQ(MyHelpers::base64Encode(std::string(300, 'x')).find('\n'), std::string::npos);
}

TEST(MyHelpersEncodingTest, Bin2StringWritesTwoLowerCaseDigitsPerByte) {
  const unsigned char bytes[] = {0x00, 0x0f, 0xa0, 0xff, 0x5c};
  EXPECT_EQ(MyHelpers::bin2String(bytes, 5), "000fa0ff5c");
  EXPECT_EQ(MyHelpers::bin2String(bytes, 1), "00");
  EXPECT_EQ(MyHelpers::bin2String(bytes, 0), "");
  EXPECT_EQ(MyHelpers::bin2String(nullptr, 4), "");
  EXPECT_EQ(MyHelpers::bin2String(bytes, -1), "");
}

bool isSixDigits(const std::string& code) {
  if (code.size() != 6) return false;
  for (char c : code) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

TEST(MyHelpersEncodingTest, TransferCodeIsAlwaysSixDigits) {
  std::set<std::string> codes;
  for (int number = -50; number < 5000; ++number) {
    std::string code = MyHelpers::createNumberFromNumber(number);
    ASSERT_TRUE(isSixDigits(code)) << number << " gave \"" << code << "\"";
    codes.insert(code);
  }
  EXPECT_GT(codes.size(), 4900u) << "codes spread over the range";
  EXPECT_TRUE(isSixDigits(MyHelpers::createNumberFromNumber(INT_MIN)));
  EXPECT_TRUE(isSixDigits(MyHelpers::createNumberFromNumber(INT_MAX)));
}

TEST(MyHelpersEncodingTest, TransferCodeIsFixedForGood) {
  // Codes shown after a backup must still match when a later build restores it.
  struct Case {
    int number;
    const char* code;
  };
  const Case cases[] = {
      {12345, "226683"}, {0, "403082"}, {7865, "000156"},  // a small derived number keeps its leading zeros
  };
  for (const Case& c : cases) EXPECT_EQ(MyHelpers::createNumberFromNumber(c.number), c.code) << c.number;
}

}  // namespace
