// Url-encoded texts and request targets, parsed from literal strings.
#include "service/UrlEncoded.h"

#include <gtest/gtest.h>

namespace {

using service::Fields;

TEST(UrlEncodedTest, UrlEncodedFieldsKeepTheirOrder) {
  // Splitting comes before decoding, so the %26 in "x%26y" stays inside its value. The empty piece
  // in "&&" yields no field, a name without "=" gets an empty value, repeated names are kept, and
  // broken escapes stay as written.
  EXPECT_EQ(
      service::parseUrlEncoded("z=1&a=x%26y&m&&a=%E3%81%82&sp=a+b%20c&bad=%zz%4"),
      (Fields{
          {"z", "1"}, {"a", "x&y"}, {"m", ""}, {"a", "\xE3\x81\x82"}, {"sp", "a b c"}, {"bad", "%zz%4"}}));
  EXPECT_TRUE(service::parseUrlEncoded("").empty());
  EXPECT_EQ(service::parseUrlEncoded("k%3D=v%3D"), (Fields{{"k=", "v="}}));
  // With false, a plus sign is kept and not turned into a space.
  EXPECT_EQ(service::urlDecode("a+b", false), "a+b");
}

TEST(UrlEncodedTest, TargetSplitsIntoPathAndQuery) {
  service::Request request;
  service::splitTarget("/test/delay?seconds=0.5&x", request);
  EXPECT_EQ(request.path, "/test/delay");
  EXPECT_EQ(request.query, "seconds=0.5&x");
  EXPECT_EQ(request.queryValue("seconds"), "0.5");
  // The fallback serves only absent names: "x" is present without a value, so it answers "".
  EXPECT_EQ(request.queryValue("x", "d"), "");
  EXPECT_EQ(request.queryValue("missing", "d"), "d");

  service::Request bare;
  service::splitTarget("/health", bare);
  EXPECT_EQ(bare.path, "/health");
  EXPECT_TRUE(bare.query.empty());
  EXPECT_TRUE(bare.queryFields.empty());
}

}  // namespace
