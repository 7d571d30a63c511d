// Form bodies: fields in order, names and values percent-encoded.
#include <gtest/gtest.h>

#include "engine/net/FormBody.h"

namespace {

TEST(FormBodyTest, JoinsEncodedPairsInOrder) {
  EXPECT_EQ(engine::formBody({{"a", "1 2"}, {"b", "x&y"}}), "a=1%202&b=x%26y");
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

}  // namespace
