// The HTTP client against the local service: order of fields and headers, delivery on a later frame,
// status codes, time-outs, refusals and lifetimes.

#include "engine/net/HttpService.h"

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Object.h"
#include "engine/core/GameThread.h"
#include "engine/json/JsonTree.h"
#include "engine/net/HttpRequest.h"
#include "service/TestRoutes.h"
#include "tests/engine/net/NetTestSupport.h"

namespace {

using engine::HttpMethod;
using engine::HttpRequest;
using engine::HttpService;
using engine::JsonNode;
using engine::JsonTree;
using nettest::makeRequest;
using nettest::NetTest;
using nettest::Received;

using Pairs = std::vector<std::pair<std::string, std::string>>;

// The [name, value] pairs of an echo reply's list member.
Pairs echoedPairs(const JsonNode& root, const std::string& member) {
  // Each item of the list is itself a list whose first two children are name and value. A missing
  // member gives an empty result, and an item with fewer than two children is skipped, so a wrong
  // reply shows up as a failed comparison and not as a crash.
  Pairs pairs;
  const JsonNode* list = root.child(member);
  for (const JsonNode* item = list ? list->firstChild() : nullptr; item; item = item->nextSibling()) {
    const JsonNode* name = item->firstChild();
    if (!name || !name->nextSibling()) continue;
    pairs.emplace_back(name->stringValue(), name->nextSibling()->stringValue());
  }
  return pairs;
}

// The pairs whose names are in `names`, in their echoed order.
Pairs only(const Pairs& pairs, const std::vector<std::string>& names) {
  // The outer loop runs over the pairs, so the result keeps the echoed order and repeated names
  // whatever the order of `names`. This lets a test compare its own headers without knowing which
  // others the client adds.
  Pairs kept;
  for (const auto& pair : pairs) {
    for (const std::string& name : names) {
      if (pair.first == name) kept.push_back(pair);
    }
  }
  return kept;
}

using fixtures::closedPort;

// A request that counts its instances, to see how long the service keeps it.
class CountedRequest : public HttpRequest {
 public:
  // The count goes up here and down in the destructor, so zero means that the last reference has
  // been released.
  CountedRequest() { ++alive; }
  ~CountedRequest() override { --alive; }
  static int alive;
};
int CountedRequest::alive = 0;

class CountedTarget : public engine::Object {
 public:
  CountedTarget() { ++alive; }
  ~CountedTarget() override { --alive; }
  bool init() { return true; }
  static int alive;
};
int CountedTarget::alive = 0;

TEST_F(NetTest, FormFieldsAndHeaderLinesArriveInTheOrderGiven) {
  nettest::LogCapture logs;
  Received received;
  HttpRequest* request = makeRequest(url("/test/echo?token=query-secret"), received);
  // The names are out of alphabetical order and "alpha" occurs twice, so a sorted or unique-key
  // container anywhere on the way would change the result.
  request->setFormFields({{"zeta", "1 2"}, {"alpha", "x&y"}, {"mid", "\xE3\x81\x82"}, {"alpha", "again"}});
  request->setHeaders({"X-Second: 2", "X-First: 1", "Authorization: Basic c2UqrxO1LaIvoVWx"});
  ASSERT_TRUE(sendAndWait(request, received));

  ASSERT_EQ(received.reply.status, 200) << received.reply.error;
  auto root = JsonTree::parse(received.reply.body, "the echoed reply");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->getString("method", ""), "POST");
  EXPECT_EQ(echoedPairs(*root, "fields"),
            (Pairs{{"zeta", "1 2"}, {"alpha", "x&y"}, {"mid", "\xE3\x81\x82"}, {"alpha", "again"}}));
  // The raw body is checked besides the parsed fields, because a different encoding, such as '+'
  // for a space, could parse to the same values.
  EXPECT_EQ(root->getString("body", ""), "zeta=1%202&alpha=x%26y&mid=%E3%81%82&alpha=again");
  Pairs headers = echoedPairs(*root, "headers");
  EXPECT_EQ(only(headers, {"X-Second", "X-First", "Authorization"}),
            (Pairs{{"X-Second", "2"}, {"X-First", "1"}, {"Authorization", "Basic c2UqrxO1LaIvoVWx"}}));
  // The request sets no Content-Type itself; the form fields bring this one with them.
  EXPECT_EQ(only(headers, {"Content-Type"}), (Pairs{{"Content-Type", "application/x-www-form-urlencoded"}}));

  std::string logged = logs.all();
  EXPECT_NE(logged.find("/test/echo -> 200"), std::string::npos) << logged;
  // The log may show path and status, but nothing from the query, the credential or the fields,
  // whether in plain or in encoded form.
  for (const char* secret : {"query-secret", "c2UqrxO1LaIvoVWx", "x%26y", "x&y", "again"}) {
    EXPECT_EQ(logged.find(secret), std::string::npos) << "log shows " << secret << ":\n" << logged;
  }
}

TEST_F(NetTest, TheReplyWaitsInTheHandOverQueueUntilAFrameRuns) {
  Received received;
  HttpRequest* request = makeRequest(url("/health"), received);
  HttpService::instance().send(request);
  // Sending only queues the work; the callback does not run inside send().
  EXPECT_EQ(received.calls, 0);
  ASSERT_TRUE(waitForQueuedReply());

  // The network is done, but nothing runs the callback before the game thread's next frame.
  EXPECT_EQ(received.calls, 0);
  // At least one, since other work may be waiting in the same queue.
  EXPECT_GE(engine::GameThread::pending(), 1u);
  // A request counts as pending until its callback has run, not merely until the network is done
  // with it.
  EXPECT_EQ(HttpService::instance().pendingCount(), 1u);

  engine::Runtime::instance().step(kFrame);
  ASSERT_EQ(received.calls, 1);
  EXPECT_EQ(received.reply.status, 200);
  auto root = JsonTree::parse(received.reply.body, "the echoed reply");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->getInt("ret", -1), 0);
  EXPECT_EQ(root->getString("status", ""), "ok");
  EXPECT_EQ(HttpService::instance().pendingCount(), 0u);

  // Further frames would reveal a reply that was left in the queue or queued twice.
  engine::Runtime::instance().stepFrames(3, kFrame);
  EXPECT_EQ(received.calls, 1) << "a reply is delivered once";
}

TEST_F(NetTest, RequestAndReplyTargetLiveUntilTheCallbackHasRun) {
  bool targetAliveInCallback = false;
  // Both objects start with a reference held by the release pool, which is what allows the test to
  // drop the creator's share at a chosen moment.
  auto* request = engine::createAutoreleased<CountedRequest>();
  auto* target = engine::createAutoreleased<CountedTarget>();
  request->setUrl(url("/health"));
  request->setReplyTarget(target);
  request->setReplyCallback(
      [&](HttpRequest&, const engine::HttpReply&) { targetAliveInCallback = CountedTarget::alive == 1; });
  // This has to come before the drain: from then on the service's references are the only ones
  // that keep request and target alive.
  HttpService::instance().send(request);
  engine::ReleasePool::instance().drain();  // the creators' references are gone now
  ASSERT_EQ(CountedRequest::alive, 1);
  ASSERT_EQ(CountedTarget::alive, 1);

  // The test waits for the request's end and not for the callback, because the references are
  // released only after the callback has returned. The lambda's captured local stays valid
  // meanwhile.
  ASSERT_TRUE(stepUntil([] { return CountedRequest::alive == 0; }));
  EXPECT_TRUE(targetAliveInCallback);
  EXPECT_EQ(CountedTarget::alive, 0);
}

TEST_F(NetTest, RepliesAreDeliveredWhenNobodyListens) {
  HttpRequest* request = HttpRequest::create();
  request->setUrl(url("/health"));
  HttpService::instance().send(request);
  // Without a callback there is nothing to observe but the pending count, which must still fall to
  // zero.
  ASSERT_TRUE(stepUntil([] { return HttpService::instance().pendingCount() == 0; }));
}

TEST_F(NetTest, StatusCodesAndBodiesComeBackAsSent) {
  struct Case {
    int code;
    const char* extraQuery;
    const char* body;
  };
  for (const Case& c : {Case{404, "", "status 404"}, Case{500, "", "status 500"}, Case{201, "", "status 201"},
                        Case{403, "&body=no%20entry", "no entry"}}) {
    SCOPED_TRACE(c.code);
    Received received;
    std::string path = "/test/status?code=" + std::to_string(c.code) + c.extraQuery;
    ASSERT_TRUE(sendAndWait(makeRequest(url(path), received), received));
    EXPECT_EQ(received.reply.status, c.code);
    EXPECT_EQ(received.reply.body, c.body);
    // An HTTP error status is not an error text: `error` stays empty whenever a complete reply
    // arrived, even for 404 or 500.
    EXPECT_TRUE(received.reply.error.empty()) << received.reply.error;
    // ok() means exactly 200, so the 201 reply is not ok either.
    EXPECT_EQ(received.reply.ok(), c.code == 200);
  }
}

TEST_F(NetTest, ABodyIsBytesAndHeadersAreReadable) {
  Received received;
  HttpRequest* request = makeRequest(url("/test/echo"), received);
  // The length 4 covers 'a', a zero byte, 'b' and 0xFF. Without it the string would stop after
  // 'a', and the test would miss a body cut at the zero byte.
  request->setBody(std::string("a\0b\xFF", 4));
  request->addHeader("Content-Type: application/octet-stream");
  ASSERT_TRUE(sendAndWait(request, received));
  auto root = JsonTree::parse(received.reply.body, "the echoed reply");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->getString("body", ""), std::string("a\0b\xFF", 4));
  // The body was sent as an octet stream, so the service finds no form fields in it.
  EXPECT_EQ(received.reply.header("x-echo-fields"), "0");
  EXPECT_EQ(received.reply.header("content-type"), "application/json");
  // An absent header reads as an empty string, the same as a header with an empty value.
  EXPECT_EQ(received.reply.header("missing"), "");

  Received file;
  ASSERT_TRUE(sendAndWait(makeRequest(url("/test/file?size=70000&seed=3"), file), file));
  EXPECT_EQ(file.reply.status, 200);
  // 70000 bytes compared with the service's generator show that a longer body is put together
  // completely and in order.
  EXPECT_EQ(file.reply.body, service::testFileBytes(70000, 3));
}

TEST_F(NetTest, GetSendsNoBody) {
  Received received;
  HttpRequest* request = makeRequest(url("/test/echo?a=1"), received);
  // The method has to be set: the echo test above, which leaves it alone, arrives as POST.
  request->setMethod(HttpMethod::Get);
  ASSERT_TRUE(sendAndWait(request, received));
  auto root = JsonTree::parse(received.reply.body, "the echoed reply");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->getString("method", ""), "GET");
  // The default "?" tells a missing member from an empty body; with "" as default both would pass.
  EXPECT_EQ(root->getString("body", "?"), "");
}

TEST_F(NetTest, AReadTimeOutGivesStatusZeroAndAnErrorText) {
  Received received;
  HttpRequest* request = makeRequest(url("/test/delay?seconds=30"), received);
  // The limit of 0.3 s lies far below the 30 s delay, so the outcome does not hang on the
  // machine's speed.
  request->setReadTimeout(0.3);
  ASSERT_TRUE(sendAndWait(request, received));
  EXPECT_EQ(received.reply.status, 0);
  EXPECT_NE(received.reply.error.find("timed out"), std::string::npos) << received.reply.error;
  EXPECT_TRUE(received.reply.body.empty());
}

TEST_F(NetTest, TheServiceDefaultTimeOutAppliesWhenTheRequestSetsNone) {
  HttpService::instance().setReadTimeout(0.3);
  Received slow;
  ASSERT_TRUE(sendAndWait(makeRequest(url("/test/delay?seconds=30"), slow), slow));
  EXPECT_EQ(slow.reply.status, 0);

  // A request's own time-out wins over the service's.
  Received patient;
  // The delay of 0.5 s exceeds the service's 0.3 s but not the request's 10 s, so status 200 is
  // possible only if the request's own value is used.
  HttpRequest* request = makeRequest(url("/test/delay?seconds=0.5"), patient);
  request->setReadTimeout(10);
  ASSERT_TRUE(sendAndWait(request, patient));
  EXPECT_EQ(patient.reply.status, 200) << patient.reply.error;
}

TEST_F(NetTest, TimeOutsMustBePositive) {
  nettest::LogCapture logs;
  HttpRequest* request = HttpRequest::create();
  request->setReadTimeout(-1);
  request->setConnectTimeout(0);
  // A refused value leaves the optional empty, so the request falls back to the service's time-out
  // instead of running with zero or a negative one.
  EXPECT_FALSE(request->readTimeout().has_value());
  EXPECT_FALSE(request->connectTimeout().has_value());
  HttpService::instance().setReadTimeout(std::numeric_limits<double>::infinity());
  // Infinity is refused as well, although it is greater than zero, and the earlier value stays in
  // force.
  EXPECT_EQ(HttpService::instance().readTimeout(), 20.0);
  EXPECT_EQ(HttpService::instance().connectTimeout(), 10.0);
  EXPECT_NE(logs.all().find("time-out must be positive"), std::string::npos);
}

TEST_F(NetTest, AnUnreachableServerGivesStatusZero) {
  Received received;
  // The loopback address passes the rule on plain HTTP, so this failure comes from the connection
  // itself and not from a refusal.
  ASSERT_TRUE(sendAndWait(
      makeRequest("http://127.0.0.1:" + std::to_string(closedPort()) + "/health", received), received));
  EXPECT_EQ(received.reply.status, 0);
  EXPECT_FALSE(received.reply.error.empty());
}

TEST_F(NetTest, PlainHttpToAnotherHostIsRefusedWithoutSending) {
  struct Case {
    const char* url;
    const char* logged;
  };
  // The second host merely begins with the loopback address, so a prefix comparison would let it
  // through. The third is a private network address, which is no exception either. The last two
  // have a scheme other than HTTP or cannot be parsed. Where a URL is logged, its query is left
  // out.
  for (const Case& c : {Case{"http://example.com/api/register?key=s3cr3t", "http://example.com/api/register"},
                        Case{"http://127.0.0.1.example.com/health", "http://127.0.0.1.example.com/health"},
                        Case{"http://10.0.0.8:8080/x", "http://10.0.0.8:8080/x"},
                        Case{"file:///etc/passwd", "refused"}, Case{"not a url", "<malformed URL>"}}) {
    SCOPED_TRACE(c.url);
    nettest::LogCapture logs;
    Received received;
    HttpRequest* request = makeRequest(c.url, received);
    request->setFormFields({{"password", "hunter2"}});
    HttpService::instance().send(request);
    // A refusal takes the same way as a real reply, over the hand-over queue, so callers can rely
    // on the callback never running before send() returns.
    EXPECT_EQ(received.calls, 0) << "never inside the send";
    // The worker starts with the first request that really goes out; a refused one does not start
    // it, which is why this holds in every round of the loop.
    EXPECT_FALSE(HttpService::instance().isWorkerRunning()) << "nothing went to the network";

    // One frame is enough, because no network reply has to be waited for.
    engine::Runtime::instance().step(kFrame);
    ASSERT_EQ(received.calls, 1);
    EXPECT_EQ(received.reply.status, 0);
    EXPECT_NE(received.reply.error.find("refused"), std::string::npos) << received.reply.error;
    std::string logged = logs.all();
    EXPECT_NE(logged.find(c.logged), std::string::npos) << logged;
    EXPECT_NE(logged.find("W/http: refused"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("s3cr3t"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("hunter2"), std::string::npos) << logged;
  }
}

TEST_F(NetTest, AMalformedHeaderLineIsDroppedWithoutLoggingItsValue) {
  nettest::LogCapture logs;
  Received received;
  HttpRequest* request = makeRequest(url("/test/echo"), received);
  // The line break in the first line would make a second header of "X-Injected: 1". The whole line
  // is dropped, not just the part after the break, and the good line behind the bad ones is still
  // taken.
  request->setHeaders({"X-Token: abc\r\nX-Injected: 1", "NoColon", "X-Good: yes"});
  EXPECT_EQ(request->headers(), std::vector<std::string>{"X-Good: yes"});
  ASSERT_TRUE(sendAndWait(request, received));
  auto root = JsonTree::parse(received.reply.body, "the echoed reply");
  ASSERT_TRUE(root);
  Pairs headers = echoedPairs(*root, "headers");
  EXPECT_TRUE(only(headers, {"X-Injected", "X-Token"}).empty());
  EXPECT_EQ(only(headers, {"X-Good"}), (Pairs{{"X-Good", "yes"}}));
  EXPECT_EQ(logs.all().find("abc"), std::string::npos) << logs.all();
  // The name is logged so that the dropped line can be found, while its value is not.
  EXPECT_NE(logs.all().find("X-Token"), std::string::npos) << logs.all();
}

TEST_F(NetTest, ACallbackMaySendTheNextRequest) {
  Received second;
  bool firstRan = false;
  HttpRequest* first = HttpRequest::create();
  first->setUrl(url("/health"));
  first->setReplyCallback([&](HttpRequest&, const engine::HttpReply&) {
    firstRan = true;
    // The service has to accept a new request while it is still delivering this one; the second
    // reply then comes in a later frame.
    HttpService::instance().send(makeRequest(url("/test/status?code=202"), second));
  });
  HttpService::instance().send(first);
  // Waiting for the second reply is enough, since only the first callback sends that request.
  ASSERT_TRUE(stepUntil([&] { return second.calls > 0; }));
  EXPECT_TRUE(firstRan);
  EXPECT_EQ(second.reply.status, 202);
}

TEST_F(NetTest, RequestsInFlightRunSideBySide) {
  // A slow request does not hold back a quick one sent after it.
  Received slow;
  Received quick;
  HttpService::instance().send(makeRequest(url("/test/delay?seconds=5"), slow));
  HttpService::instance().send(makeRequest(url("/health"), quick));
  // The wait ends on the quick reply. If requests ran one after another, the slow one would have
  // been delivered by then and the check on `slow.calls` would fail.
  ASSERT_TRUE(stepUntil([&] { return quick.calls > 0; }));
  EXPECT_EQ(quick.reply.status, 200);
  EXPECT_EQ(slow.calls, 0);
}

TEST_F(NetTest, ShutdownStillDeliversOpenRequestsAsFailures) {
  Received received;
  HttpService::instance().send(makeRequest(url("/test/delay?seconds=30"), received));
  // Shutdown does not wait out the 30 s delay: it cancels the open request and stops the worker.
  // The callback is still owed and runs in a later frame, so no caller waits for ever.
  HttpService::instance().shutdown();
  EXPECT_FALSE(HttpService::instance().isWorkerRunning());
  ASSERT_TRUE(stepUntil([&] { return received.calls > 0; }));
  EXPECT_EQ(received.reply.status, 0);
  EXPECT_NE(received.reply.error.find("cancelled"), std::string::npos) << received.reply.error;

  // The next request starts the worker again.
  Received again;
  ASSERT_TRUE(sendAndWait(makeRequest(url("/health"), again), again));
  EXPECT_EQ(again.reply.status, 200);
}

}  // namespace
