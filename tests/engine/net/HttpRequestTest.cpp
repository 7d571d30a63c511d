// Request set-up: malformed header lines are dropped and logged by their name alone, never by a
// byte of a credential.
#include "engine/net/HttpRequest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "support/LogCapture.h"

namespace {

using engine::testsupport::LogCapture;

// The credential of every line below: letters and digits that the fixed log text does not hold.
constexpr const char* kCredential = "QZ7vK9xW2jY8";

// Whether the text holds any byte of the credential.
bool holdsACredentialByte(const std::string& text) {
  return text.find_first_of(kCredential) != std::string::npos;
}

TEST(HttpRequestTest, AMalformedAuthorizationLineIsLoggedWithoutACredentialByte) {
  struct Case {
    std::string line;
    const char* logged;  // what the log line says of the name
  };
  const std::string c = kCredential;
  const Case cases[] = {
      {"Authorization Basic " + c, "(no name)"},  // the colon forgotten
      {"Authorization Basic " + c + ":", "(no name)"},
      {"Authorization\tBasic " + c, "(no name)"},
      {"Authorization: Basic " + c + "\r\nX-Injected: 1", "(name \"Authorization\")"},
      {"Authorization : Basic " + c, "(name \"Authorization\")"},
      {"Authorization: Basic " + c + std::string("\0", 1), "(name \"Authorization\")"},
      {c, "(no name)"},
      {": " + c, "(no name)"},
      {"Basic " + c + ": x", "(no name)"},
      {std::string(60, 'A') + c, "(no name)"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.line);
    LogCapture logs;
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->addHeader(row.line);
    EXPECT_TRUE(request->headers().empty());
    ASSERT_EQ(logs.lines().size(), 1u);
    const std::string text = logs.lines()[0].text;
    EXPECT_NE(text.find("malformed header line dropped"), std::string::npos) << text;
    EXPECT_NE(text.find(row.logged), std::string::npos) << text;
    EXPECT_FALSE(holdsACredentialByte(text)) << text;
  }
  engine::ReleasePool::instance().drain();
}

TEST(HttpRequestTest, WellFormedLinesAreKeptInOrderWithoutALogLine) {
  LogCapture logs;
  engine::HttpRequest* request = engine::HttpRequest::create();
  request->setHeaders({"Authorization: Basic QZ7v", "X-A:1", "X-B: two words"});
  EXPECT_EQ(request->headers(),
            (std::vector<std::string>{"Authorization: Basic QZ7v", "X-A:1", "X-B: two words"}));
  EXPECT_TRUE(logs.lines().empty());
  engine::ReleasePool::instance().drain();
}

}  // namespace
