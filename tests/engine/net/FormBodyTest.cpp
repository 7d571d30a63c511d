// Form bodies: fields in order, names and values percent-encoded.
#include "engine/net/FormBody.h"

#include <gtest/gtest.h>

namespace {

TEST(FormBodyTest, JoinsEncodedPairsInOrder) {
  // A space becomes %20 and not '+', and an '&' inside a value is escaped so that it cannot start
  // a new field.
  EXPECT_EQ(engine::formBody({{"a", "1 2"}, {"b", "x&y"}}), "a=1%202&b=x%26y");
  // The names are neither sorted nor merged: the second "z" stays a field of its own, behind "a".
  EXPECT_EQ(engine::formBody({{"z", "1"}, {"a", "2"}, {"z", "3"}}), "z=1&a=2&z=3");
  EXPECT_EQ(engine::formBody({}), "");
  EXPECT_EQ(engine::formBody({{"empty", ""}}), "empty=");
  EXPECT_EQ(engine::formBody({{"user id", "a=b"}}), "user%20id=a%3Db");
}

TEST(FormBodyTest, KeepsOnlyUnreservedCharacters) {
  struct Case {
    std::string text;
    std::string encoded;
  };
  for (const Case& c :
       {Case{"AZaz09-._~", "AZaz09-._~"}, Case{"+/?#%", "%2B%2F%3F%23%25"}, Case{"\xE3\x81\x82", "%E3%81%82"},
        Case{std::string("\0\n", 2), "%00%0A"}, Case{"\xFF", "%FF"}}) {
    SCOPED_TRACE(c.encoded);
    EXPECT_EQ(engine::urlEncode(c.text), c.encoded);
  }
}

TEST(FormBodyTest, HexDigitsComeInTheCaseAsked) {
  EXPECT_EQ(engine::urlEncode("\xE3\x81\x82 /\xFF"), "%E3%81%82%20%2F%FF");
  // Only the hex digits change case (2F to 2f).
  EXPECT_EQ(engine::urlEncode("\xE3\x81\x82 /\xFF", engine::HexCase::Lower), "%e3%81%82%20%2f%ff");
  EXPECT_EQ(engine::urlEncode("AZaz09-._~", engine::HexCase::Lower), "AZaz09-._~");
}

TEST(FormBodyTest, NamesMayBeSentAsGiven) {
  const engine::HttpFields fields = {{"data[id]", "a b"}, {"n", "\xC3\xA9"}};
  EXPECT_EQ(engine::formBody(fields), "data%5Bid%5D=a%20b&n=%C3%A9");
  EXPECT_EQ(engine::formBody(fields, engine::HexCase::Lower), "data%5bid%5d=a%20b&n=%c3%a9");
  // AsGiven leaves the brackets of the name raw, while the value is still encoded, so "a b"
  // becomes "a%20b".
  EXPECT_EQ(engine::formBody(fields, engine::HexCase::Lower, engine::FormNames::AsGiven),
            "data[id]=a%20b&n=%c3%a9");
  EXPECT_EQ(engine::formBody(fields, engine::HexCase::Upper, engine::FormNames::AsGiven),
            "data[id]=a%20b&n=%C3%A9");
}

}  // namespace
