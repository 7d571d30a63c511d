// Request heads and url-encoded texts, parsed from literal strings.
#include "service/HttpParse.h"

#include <gtest/gtest.h>

namespace {

using service::Fields;

TEST(HttpParseTest, RequestHeadKeepsHeaderLinesAsSent) {
  auto head = service::parseRequestHead(
      "POST /wapi/x?a=1 HTTP/1.1\r\nX-B: 2\r\nHost: 127.0.0.1\r\nx-b:  3 \r\nAuthorization: Basic dTpw");
  ASSERT_TRUE(head);
  EXPECT_EQ(head->method, "POST");
  EXPECT_EQ(head->target, "/wapi/x?a=1");
  EXPECT_EQ(head->version, "HTTP/1.1");
  EXPECT_EQ(head->headers,
            (Fields{{"X-B", "2"}, {"Host", "127.0.0.1"}, {"x-b", "3"}, {"Authorization", "Basic dTpw"}}));
  EXPECT_EQ(service::findField(head->headers, "X-b", true)->value, "2");
  EXPECT_EQ(service::findField(head->headers, "X-b", false), nullptr);
}

TEST(HttpParseTest, MalformedHeadsAreRefused) {
  for (const char* text :
       {"", "GET", "GET /", "GET / HTTP/2.0", "GET  / HTTP/1.1", "G(T / HTTP/1.1",
        "GET / HTTP/1.1\r\nNoColon", "GET / HTTP/1.1\r\n Folded: x", "GET / HTTP/1.1\r\nSpace Name: x",
        "GET / HTTP/1.1\r\n: empty", "GET / HTTP/1.1\r\nBare\nLine: x"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(service::parseRequestHead(text));
  }
  EXPECT_TRUE(service::parseRequestHead("GET / HTTP/1.0"));
}

TEST(HttpParseTest, UrlEncodedFieldsKeepTheirOrder) {
  EXPECT_EQ(
      service::parseUrlEncoded("z=1&a=x%26y&m&&a=%E3%81%82&sp=a+b%20c&bad=%zz%4"),
      (Fields{
          {"z", "1"}, {"a", "x&y"}, {"m", ""}, {"a", "\xE3\x81\x82"}, {"sp", "a b c"}, {"bad", "%zz%4"}}));
  EXPECT_TRUE(service::parseUrlEncoded("").empty());
  EXPECT_EQ(service::parseUrlEncoded("k%3D=v%3D"), (Fields{{"k=", "v="}}));
  EXPECT_EQ(service::urlDecode("a+b", false), "a+b");
}

TEST(HttpParseTest, TargetSplitsIntoPathAndQuery) {
  service::Request request;
  service::splitTarget("/test/delay?seconds=0.5&x", request);
  EXPECT_EQ(request.path, "/test/delay");
  EXPECT_EQ(request.query, "seconds=0.5&x");
  EXPECT_EQ(request.queryValue("seconds"), "0.5");
  EXPECT_EQ(request.queryValue("x", "d"), "");
  EXPECT_EQ(request.queryValue("missing", "d"), "d");

  service::Request bare;
  service::splitTarget("/health", bare);
  EXPECT_EQ(bare.path, "/health");
  EXPECT_TRUE(bare.query.empty());
  EXPECT_TRUE(bare.queryFields.empty());
}

}  // namespace
