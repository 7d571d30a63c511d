// Which URLs may be sent, and how they show in log lines.
#include "engine/net/UrlPolicy.h"

#include <gtest/gtest.h>

namespace {

using engine::UrlVerdict;

TEST(UrlPolicyTest, PlainHttpOnlyToLoopbackHosts) {
  struct Case {
    const char* url;
    UrlVerdict verdict;
  };
  for (const Case& c : {
           // HTTPS may go to any host here, but user info is refused under either scheme, even for
           // a loopback host and even when name and password are both blank. Port 65536 is one
           // above the largest that fits 16 bits.
           Case{"https://example.com/api", UrlVerdict::Allowed},
           Case{"HTTPS://example.com/", UrlVerdict::Allowed},
           Case{"http://127.0.0.1:8080/health", UrlVerdict::Allowed},
           Case{"http://127.255.3.4/", UrlVerdict::Allowed},
           Case{"http://localhost/", UrlVerdict::Allowed},
           Case{"http://LocalHost:9/", UrlVerdict::Allowed},
           Case{"http://[::1]:8080/", UrlVerdict::Allowed},
           Case{"http://example.com/", UrlVerdict::PlainNotLoopback},
           Case{"http://127.0.0.1.example.com/", UrlVerdict::PlainNotLoopback},
           Case{"http://localhost.example.com/", UrlVerdict::PlainNotLoopback},
           Case{"http://128.0.0.1/", UrlVerdict::PlainNotLoopback},
           Case{"http://10.0.0.1/", UrlVerdict::PlainNotLoopback},
           Case{"http://[::2]/", UrlVerdict::PlainNotLoopback},
           Case{"http://[::ffff:8.8.8.8]/", UrlVerdict::PlainNotLoopback},
           Case{"http://127.0.08.1/", UrlVerdict::PlainNotLoopback},
           Case{"http://u:p@127.0.0.1/", UrlVerdict::UserInfo},
           Case{"https://user@example.com/", UrlVerdict::UserInfo},
           Case{"http://:@localhost/", UrlVerdict::UserInfo},
           Case{"http://127.0.0.1:65536/", UrlVerdict::Malformed},
           Case{"not a url", UrlVerdict::Malformed},
           Case{"", UrlVerdict::Malformed},
           Case{"example.com/path", UrlVerdict::Malformed},
       }) {
    // Names the URL in a failure message, since all cases share the expectation below.
    SCOPED_TRACE(c.url);
    EXPECT_EQ(engine::checkUrl(c.url), c.verdict);
  }
  // Whether libcurl knows these schemes or not, they are never sent.
  for (const char* url :
       {"file:///etc/passwd", "ftp://127.0.0.1/file", "gopher://127.0.0.1/", "ws://127.0.0.1/"}) {
    SCOPED_TRACE(url);
    // Only the refusal is fixed here, not which verdict expresses it.
    EXPECT_NE(engine::checkUrl(url), UrlVerdict::Allowed);
  }
}

TEST(UrlPolicyTest, LogFormDropsCredentialsQueryAndFragment) {
  // User info, query and fragment go, while the port and path stay so that the log line still
  // tells which endpoint was called.
  EXPECT_EQ(engine::urlForLog("https://user:pw@example.com:8443/a/b?key=secret#frag"),
            "https://example.com:8443/a/b");
  EXPECT_EQ(engine::urlForLog("http://127.0.0.1/x?uid=1"), "http://127.0.0.1/x");
  // A URL without a path is logged with the root path.
  EXPECT_EQ(engine::urlForLog("https://example.com"), "https://example.com/");
  // Text that does not parse is replaced as a whole, so none of it reaches the log.
  EXPECT_EQ(engine::urlForLog("::"), "<malformed URL>");
}

TEST(UrlPolicyTest, LogFormMasksRegisteredSecretsInWholePathSegments) {
  // Registered secrets outlast a single call, so the list is cleared before the test and again at
  // its end to keep tests independent.
  engine::clearLogSecrets();
  engine::addLogSecret("12345");
  engine::addLogSecret("");
  EXPECT_EQ(engine::urlForLog("http://127.0.0.1/ranking/en/12345/362/5/leader_board_f/"),
            "http://127.0.0.1/ranking/en/***/362/5/leader_board_f/");
  // Only whole segments: a deal key or a longer number that contains the text stays readable.
  EXPECT_EQ(engine::urlForLog("http://127.0.0.1/a/123456/x12345"), "http://127.0.0.1/a/123456/x12345");
  engine::clearLogSecrets();
  // With the list cleared, the segment masked above is readable again.
  EXPECT_EQ(engine::urlForLog("http://127.0.0.1/ranking/en/12345/"), "http://127.0.0.1/ranking/en/12345/");
}

}  // namespace
