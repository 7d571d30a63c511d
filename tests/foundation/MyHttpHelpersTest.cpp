// The web transport against the local service on loopback: reply shapes, success judgement, request
// bodies and headers, downloads that replace a file only when whole, delivery only on a stepped
// frame, client lifetimes, and no secret in any log line.

#include "Classes/foundation/MyHttpHelpers.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/foundation/MyHelpers.h"
#include "engine/base/Object.h"
#include "engine/core/Clock.h"
#include "engine/core/GameThread.h"
#include "engine/core/Runtime.h"
#include "engine/json/JsonTree.h"
#include "engine/log/Log.h"
#include "engine/net/HttpService.h"
#include "fixtures/LocalService.h"
#include "service/TestRoutes.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

using engine::HttpService;
using engine::JsonNode;
using engine::Runtime;
using Fields = MyHelpers::RequestFields;

// The delta passed to Runtime with each step, one sixtieth of a second; 1.0f keeps the division in
// float, since 1 / 60 in integers would be 0.
constexpr float kFrame = 1.0f / 60;

// Every log line while alive; the HTTP worker may log from its own thread.
using ThreadSafeLog = engine::testsupport::LogCapture;

using engine::testsupport::readBytes;

using engine::testsupport::writeBytes;

using fixtures::closedPort;

// What one callback saw.
struct TreeSeen {
  // A count rather than a flag, so a callback that runs twice for one request fails the tests that
  // expect exactly 1.
  int calls = 0;
  // Starts at -1 because 0 is a real result here: it is the status of a request that no server
  // answered.
  int status = -1;
  bool hadTree = false;
  // Stays Null when no tree came, which is also the type of a JSON null, so hadTree has to be read
  // with it.
  engine::JsonType rootType = engine::JsonType::Null;
  bool success = false;
  std::string echoedBody;
};

struct ValueSeen {
  int calls = 0;
  int status = -1;
  // A default picojson value is null and an unreadable reply arrives as null too, so calls and
  // status are what show that a callback ran.
  picojson::value value;
  bool success = false;
};

struct TextSeen {
  int calls = 0;
  int status = -1;
  std::string body;
};

struct SaveSeen {
  int calls = 0;
  int status = -1;
  // Kept apart from status because the status alone does not settle it: a body cut short is a
  // failed download whatever status came with it.
  bool ok = false;
};

// Each request helper below sends one request, steps frames until its callback has run and returns
// a copy of what the callback saw, so a test reads as one call followed by checks. The service is
// steered through the URL: /test/status answers with a chosen code and body, /test/echo sends the
// request back as JSON.
class MyHttpHelpersTest : public fixtures::LocalServiceTest {
 protected:
  void SetUp() override {
    fixtures::LocalServiceTest::SetUp();
    engine::Clock::useManual(1.7e9);
    Runtime::instance().reset();
    HttpService::instance().reset();
    // Taken after both resets, so tests compare live clients with this baseline instead of with
    // zero.
    baseClients = MyHttpHelpers::MyHttpClient::liveCount();
  }
  void TearDown() override {
    HttpService::instance().reset();
    Runtime::instance().reset();
    // The release pool can still hold a client's creation reference; draining it here keeps that
    // client out of the next test's baseline.
    engine::ReleasePool::instance().drain();
    engine::Clock::useReal();
  }

  // Steps frames until done() holds, waiting for the next reply between frames (never a fixed sleep).
  bool stepUntil(const std::function<bool()>& done, int maxFrames = 600) {
    // The condition is checked before each step, so one that already holds costs no frame. If no
    // reply comes, 600 waits of 50 ms bound the loop at roughly 30 seconds.
    for (int frame = 0; frame < maxFrames; ++frame) {
      if (done()) return true;
      // Waiting comes before stepping because a step hands out only replies that are already
      // queued.
      HttpService::instance().waitForReply(std::chrono::milliseconds(50));
      Runtime::instance().step(kFrame);
    }
    // The last step may have delivered the reply, so the condition is checked once more after the
    // loop.
    return done();
  }

  // A reply of the status endpoint with this code and body.
  std::string statusUrl(int code, const std::string& body) {
    // The body travels as a query value, so it is encoded: a raw & or space in it would end or
    // split the parameter.
    return url("/test/status?code=" + std::to_string(code) + "&body=" + MyHelpers::urlEncode(body));
  }

  TreeSeen postTree(const std::string& target, const std::vector<int>& acceptedRet = {},
                    const std::vector<std::string>& headers = {}, const Fields& fields = {}) {
    TreeSeen seen;
    // The callback's parameter types choose the postRequest overload; const JsonNode* asks for the
    // parsed tree. The callback writes into a local by reference, which is why the helper waits
    // for it before returning.
    MyHelpers::postRequest(target, headers, fields, [&seen, acceptedRet](int status, const JsonNode* root) {
      ++seen.calls;
      seen.status = status;
      seen.hadTree = root != nullptr;
      if (root) seen.rootType = root->type();
      // Judging happens inside the callback while root is at hand; only plain values are copied
      // out, so no test keeps a pointer into the tree.
      seen.success = MyHelpers::isReplySuccess(status, root, acceptedRet);
      seen.echoedBody = engine::jsonGetString(root, "body", "");
    });
    // EXPECT and not ASSERT, because gtest's ASSERT macros need a function that returns void.
    EXPECT_TRUE(stepUntil([&seen] { return seen.calls > 0; }));
    return seen;
  }

  ValueSeen postValue(const std::string& target, const std::vector<int>& acceptedRet = {}) {
    ValueSeen seen;
    MyHelpers::postRequest(target, {}, {}, [&seen, acceptedRet](int status, const picojson::value& value) {
      ++seen.calls;
      seen.status = status;
      // Unlike the tree shape, the whole value is copied, so tests can inspect it after the
      // callback has ended.
      seen.value = value;
      seen.success = MyHelpers::isReplySuccess(status, value, acceptedRet);
    });
    EXPECT_TRUE(stepUntil([&seen] { return seen.calls > 0; }));
    return seen;
  }

  TextSeen postText(const std::string& target, const Fields& fields = {}) {
    TextSeen seen;
    // The string overload hands over the body without parsing, so there is nothing to judge here
    // but status and text.
    MyHelpers::postRequest(target, {}, fields, [&seen](int status, const std::string& body) {
      ++seen.calls;
      seen.status = status;
      seen.body = body;
    });
    EXPECT_TRUE(stepUntil([&seen] { return seen.calls > 0; }));
    return seen;
  }

  SaveSeen download(const std::string& target, const std::string& path,
                    const std::vector<std::string>& headers = {}) {
    SaveSeen seen;
    MyHelpers::download(target, headers, {}, path, [&seen](int status, bool ok) {
      ++seen.calls;
      seen.status = status;
      seen.ok = ok;
    });
    EXPECT_TRUE(stepUntil([&seen] { return seen.calls > 0; }));
    return seen;
  }

  long baseClients = 0;
};

// Each row runs through both JSON shapes, which must agree. Success needs a good status, a
// readable body and, if acceptedRet has entries, a numeric ret among them: ret 2 with {0, 2}
// passes, ret 1 with {0} fails, and an empty list asks for no ret at all.
TEST_F(MyHttpHelpersTest, RepliesAreJudgedByStatusBodyAndRetCode) {
  struct Case {
    const char* what;
    int code;
    std::string body;
    std::vector<int> acceptedRet;
    // Whether the body parses, independent of the status: the 500 row with a JSON body is readable
    // and still no success.
    bool readable;
    bool success;
  };
  const Case cases[] = {
      {"success without a ret code", 200, R"({"rank": 3})", {}, true, true},
      {"ret accepted", 200, R"({"ret": 0, "userId": "1"})", {0}, true, true},
      {"second accepted ret", 200, R"({"ret": 2})", {0, 2}, true, true},
      {"ret refused", 200, R"({"ret": 1})", {0}, true, false},
      {"ret missing where one is needed", 200, R"({"status": "ok"})", {0}, true, false},
      {"ret as text is not a number", 200, R"({"ret": "zero"})", {0}, true, false},
      {"http error", 404, "not found", {}, false, false},
      {"http error with a json body", 500, R"({"ret": 0})", {0}, true, false},
      {"unreadable body", 200, "<html>oops</html>", {}, false, false},
      {"empty body", 200, "", {}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TreeSeen tree = postTree(statusUrl(c.code, c.body), c.acceptedRet);
    EXPECT_EQ(tree.calls, 1);
    EXPECT_EQ(tree.status, c.code);
    EXPECT_EQ(tree.hadTree, c.readable);
    EXPECT_EQ(tree.success, c.success);

    ValueSeen value = postValue(statusUrl(c.code, c.body), c.acceptedRet);
    EXPECT_EQ(value.calls, 1);
    EXPECT_EQ(value.status, c.code);
    EXPECT_EQ(!value.value.is<picojson::null>(), c.readable);
    EXPECT_EQ(value.success, c.success);
    if (!c.readable) {
      // picojson keeps one last error for the whole process, so it has to be read before the next
      // row parses another reply.
      EXPECT_FALSE(picojson::get_last_error().empty()) << "picojson tells why";
    }
  }
}

TEST_F(MyHttpHelpersTest, NoServerGivesStatusZeroToEveryShape) {
  // Nothing listens on this port, so the connection fails before there is any HTTP status to
  // report.
  std::string target = "http://127.0.0.1:" + std::to_string(closedPort()) + "/wapi/anything";
  TreeSeen tree = postTree(target);
  EXPECT_EQ(tree.status, 0);
  EXPECT_FALSE(tree.hadTree);
  EXPECT_FALSE(tree.success);
  ValueSeen value = postValue(target);
  EXPECT_EQ(value.status, 0);
  EXPECT_FALSE(value.success);
  EXPECT_EQ(postText(target).status, 0);
}

TEST_F(MyHttpHelpersTest, AnEmptyJsonArrayIsAReadableReply) {
  TreeSeen tree = postTree(statusUrl(200, "[]"));
  EXPECT_TRUE(tree.hadTree);
  EXPECT_EQ(tree.rootType, engine::JsonType::Array);
  ValueSeen value = postValue(statusUrl(200, "[]"));
  // ASSERT guards the get() below, which is valid only if the value really holds an array.
  ASSERT_TRUE(value.value.is<picojson::array>());
  EXPECT_TRUE(value.value.get<picojson::array>().empty());
}

TEST_F(MyHttpHelpersTest, TheTextShapeGetsStatusAndBodyOfAnError) {
  // The tree shape gives a null root for such a body; the text shape is the one that still shows
  // what the server wrote.
  TextSeen seen = postText(statusUrl(404, "no such page"));
  EXPECT_EQ(seen.calls, 1);
  EXPECT_EQ(seen.status, 404);
  EXPECT_EQ(seen.body, "no such page");
}

TEST_F(MyHttpHelpersTest, BodyKeepsFieldOrderAndEncodesOnlyValues) {
  struct Case {
    Fields fields;
    const char* body;
  };
  // The rows pin the encoding: a space becomes %20 and not +, & becomes %26 so it cannot start a
  // new field, and UTF-8 goes out byte by byte in lowercase hex while ~ stays as it is. The z, a,
  // m row fails if the fields are ever sorted, and its empty value must still leave "m=".
  const Case cases[] = {
      {{{"a", "1 2"}, {"b", "x&y"}}, "a=1%202&b=x%26y"},
      {{}, ""},
      {{{"z", "last"}, {"a", "first"}, {"m", ""}}, "z=last&a=first&m="},
      {{{"name", "\xE5\xA4\xAA\xE9\x83\x8E"}, {"tilde", "~"}}, "name=%e5%a4%aa%e9%83%8e&tilde=~"},
  };
  for (const Case& c : cases) {
    TreeSeen seen = postTree(url("/test/echo"), {0}, {}, c.fields);
    EXPECT_TRUE(seen.success);
    EXPECT_EQ(seen.echoedBody, c.body);
  }
}

TEST_F(MyHttpHelpersTest, HeaderLinesArriveAsGiven) {
  std::string authorization = "Basic " + MyHelpers::base64Encode("designs:open-sesame");
  std::vector<std::string> headers = {"Authorization: " + authorization, "X-App-Version: 1.2.3"};
  // Optional, so a header that did not arrive differs from one that arrived empty; comparing an
  // empty optional with a string fails the check.
  std::optional<std::string> seenAuthorization;
  std::optional<std::string> seenVersion;
  bool done = false;
  MyHelpers::postRequest(url("/test/echo"), headers, {}, [&](int, const picojson::value& value) {
    done = true;
    // The echo lists headers as an array of [name, value] pairs, hence get(0) and get(1) below.
    // The names are compared with exact case.
    const picojson::array& list = value.get("headers").get<picojson::array>();
    for (const picojson::value& pair : list) {
      const std::string& name = pair.get(0).get<std::string>();
      if (name == "Authorization") seenAuthorization = pair.get(1).get<std::string>();
      if (name == "X-App-Version") seenVersion = pair.get(1).get<std::string>();
    }
  });
  ASSERT_TRUE(stepUntil([&done] { return done; }));
  EXPECT_EQ(seenAuthorization, authorization);
  EXPECT_EQ(seenVersion, "1.2.3");
}

TEST_F(MyHttpHelpersTest, RepliesRunOnlyWhenAFrameIsStepped) {
  int calls = 0;
  MyHelpers::postRequest(url("/health"), {}, {}, [&calls](int status, const JsonNode* root) {
    EXPECT_TRUE(engine::GameThread::isCurrent());
    EXPECT_TRUE(MyHelpers::isReplySuccess(status, root, {0}));
    ++calls;
  });
  // The end of the sending frame drops the creation reference; the request still holds the client.
  engine::ReleasePool::instance().drain();
  // One client above the baseline: the pending request is now its only holder.
  EXPECT_EQ(MyHttpHelpers::MyHttpClient::liveCount(), baseClients + 1);

  bool queued = false;
  // Waits without stepping, up to 200 times 50 ms, so the reply is queued while no frame has had a
  // chance to deliver it.
  for (int i = 0; i < 200 && !queued; ++i)
    queued = HttpService::instance().waitForReply(std::chrono::milliseconds(50));
  ASSERT_TRUE(queued);
  EXPECT_EQ(calls, 0) << "a reply waits for the next frame";
  EXPECT_EQ(MyHttpHelpers::MyHttpClient::liveCount(), baseClients + 1);

  Runtime::instance().step(kFrame);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(MyHttpHelpers::MyHttpClient::liveCount(), baseClients) << "the client goes with its reply";
  // Extra frames would expose a reply that stayed in the queue and ran again.
  Runtime::instance().stepFrames(3, kFrame);
  EXPECT_EQ(calls, 1) << "one reply, one call";
}

TEST_F(MyHttpHelpersTest, StoppedFramesHoldRepliesBack) {
  int calls = 0;
  MyHelpers::postRequest(url("/health"), {}, {}, [&calls](int, const JsonNode*) { ++calls; });
  // Stopped after sending, so the reply still arrives and queues up; the steps below must then
  // leave it there.
  Runtime::instance().stopFrames();
  bool queued = false;
  for (int i = 0; i < 200 && !queued; ++i)
    queued = HttpService::instance().waitForReply(std::chrono::milliseconds(50));
  ASSERT_TRUE(queued);
  Runtime::instance().stepFrames(5, kFrame);
  EXPECT_EQ(calls, 0);
  Runtime::instance().startFrames();
  // One step after the restart is enough, which shows the reply was held and not dropped.
  Runtime::instance().step(kFrame);
  EXPECT_EQ(calls, 1);
}

class MyHttpDownloadTest : public MyHttpHelpersTest {
 protected:
  // Known content put in place before a download, so a test can tell an untouched file from one
  // that was replaced, emptied or half written.
  const std::string kOld = "the old design sheet";
  std::string target() { return tempFile("cards_7.plist"); }
};

TEST_F(MyHttpDownloadTest, AWholeDownloadReplacesTheOldFile) {
  writeBytes(target(), kOld);
  SaveSeen seen = download(url("/test/file?size=200000&seed=3"), target());
  EXPECT_EQ(seen.calls, 1);
  EXPECT_EQ(seen.status, 200);
  EXPECT_TRUE(seen.ok);
  // The service's own generator gives the expected bytes for the same size and seed, so all 200000
  // are compared, not just the length.
  EXPECT_EQ(readBytes(target()), service::testFileBytes(200000, 3));
  EXPECT_EQ(MyHttpHelpers::MyHttpClient::liveCount(), baseClients);
}

TEST_F(MyHttpDownloadTest, AFailedDownloadLeavesTheOldFileAndSaysFalse) {
  struct Case {
    const char* what;
    std::string path;
    int status;
  };
  const Case cases[] = {
      {"not found", "/test/status?code=404&body=missing", 404},
      {"server error", "/test/status?code=503&body=busy", 503},
      {"cut short", "/test/truncated?size=50000&sent=1000", 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Written again for each row, so damage done by one row cannot carry over into the next.
    writeBytes(target(), kOld);
    SaveSeen seen = download(url(c.path), target());
    EXPECT_EQ(seen.calls, 1);
    EXPECT_FALSE(seen.ok);
    // For the cut-short row the status is left unchecked; only ok and the old content matter
    // there.
    if (c.status != 200) {
      EXPECT_EQ(seen.status, c.status);
    }
    EXPECT_EQ(readBytes(target()), kOld) << "the old file is untouched";
  }
  SaveSeen refused = download("http://127.0.0.1:" + std::to_string(closedPort()) + "/x", target());
  EXPECT_EQ(refused.status, 0);
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(readBytes(target()), kOld);
}

TEST_F(MyHttpDownloadTest, AnUnwritableTargetSaysFalse) {
  // The parent folder does not exist, and the download must fail instead of creating it.
  SaveSeen seen = download(url("/test/file?size=10"), tempFile("no-such-folder/cards.plist"));
  EXPECT_FALSE(seen.ok);
  EXPECT_FALSE(std::filesystem::exists(tempFile("no-such-folder/cards.plist")));
}

TEST_F(MyHttpDownloadTest, AMissingTargetPathAnswersFalseInALaterFrame) {
  SaveSeen seen;
  // Calls MyHelpers::download directly, because the fixture's helper steps frames itself and would
  // hide a callback that ran inside the call. A single step without waiting must then bring the
  // answer.
  MyHelpers::download(url("/test/file?size=10"), {}, {}, "", [&seen](int status, bool ok) {
    ++seen.calls;
    seen.status = status;
    seen.ok = ok;
  });
  EXPECT_EQ(seen.calls, 0) << "never inside the call";
  Runtime::instance().step(kFrame);
  EXPECT_EQ(seen.calls, 1);
  EXPECT_EQ(seen.status, 0);
  EXPECT_FALSE(seen.ok);
}

TEST_F(MyHttpHelpersTest, SecretsNeverReachTheLog) {
  const std::string password = "pw-Zebra-9731";
  const std::string userId = "uid-Quokka-5512";
  const std::vector<std::string> headers = {"Authorization: Basic " +
                                            MyHelpers::base64Encode("designs:" + password)};
  const Fields fields = {{"userId", userId}, {"password", password}};
  // Capturing starts before the first request, so lines about sending are searched as well as
  // those about replies.
  ThreadSafeLog log;
  // The echo puts the secrets into the reply body; the bad replies carry them in an unreadable body.
  postTree(url("/test/echo"), {0}, headers, fields);
  // The JSON breaks after a complete userId pair, so parsing fails with the id already in the
  // body. The next request puts the password into a 500 reply that is no JSON at all.
  postValue(statusUrl(200, "{\"userId\": \"" + userId + "\", broken"));
  postTree(statusUrl(500, "trace: " + password));
  // Here the id is part of the URL's query, so a log line that printed the full URL would fail the
  // test.
  download(url("/test/status?code=404&body=" + userId), tempFile("x.png"), headers);
  // A malformed header line is dropped by name only.
  postTree(url("/test/echo"), {}, {"Authorization Basic " + password}, fields);

  std::string text = log.text();
  // An empty log would pass the searches below without proving anything.
  EXPECT_FALSE(text.empty()) << "the requests were logged";
  EXPECT_EQ(text.find(password), std::string::npos) << text;
  EXPECT_EQ(text.find(userId), std::string::npos) << text;
  // The encoded form is searched separately, since it does not contain the plain password and yet
  // decodes to it.
  EXPECT_EQ(text.find(MyHelpers::base64Encode("designs:" + password)), std::string::npos) << text;
}

}  // namespace
