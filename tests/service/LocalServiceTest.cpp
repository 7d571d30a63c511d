// The local service over real loopback sockets: routes, arrival order, bad requests, database, shut-down.
#include "fixtures/LocalService.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/json/JsonTree.h"
#include "engine/log/Log.h"
#include "service/LocalService.h"
#include "service/Routes.h"
#include "service/TestRoutes.h"
#include "support/LogCapture.h"
#include "tests/service/RawClient.h"

namespace {

using fixtures::LocalServiceTest;
using fixtures::ScopedLocalService;
using rawclient::Answer;

std::string get(const std::string& path) {
  return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

std::string post(const std::string& path, const std::string& body, const std::string& extraHeaders = {}) {
  return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extraHeaders +
         "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

using engine::testsupport::LogCapture;

class ServiceTest : public LocalServiceTest {
 protected:
  Answer send(const std::string& request) { return rawclient::exchange(localService().port(), request); }
};

TEST_F(ServiceTest, StartsOnAFreeLoopbackPortWithANewDatabase) {
  EXPECT_GT(localService().port(), 0);
  EXPECT_EQ(localService().get().baseUrl(), "http://127.0.0.1:" + std::to_string(localService().port()));
  std::vector<service::SqlRow> rows;
  ASSERT_TRUE(localService().get().db().run("SELECT value FROM service_meta WHERE key = ?",
                                            {std::string("schema")}, &rows));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(std::get<std::string>(rows[0][0]), "1");
  std::ifstream file(localService().databasePath());
  EXPECT_TRUE(file.good()) << "the SQLite file exists";
}

TEST_F(ServiceTest, HealthAnswersGetAndPost) {
  for (const std::string& request : {get("/health"), post("/health", "")}) {
    Answer answer = send(request);
    EXPECT_EQ(answer.status, 200) << answer.head;
    EXPECT_EQ(answer.body, R"({"ret":0,"status":"ok"})");
    EXPECT_NE(answer.head.find("Content-Type: application/json"), std::string::npos);
    EXPECT_NE(answer.head.find("Content-Length: 23"), std::string::npos);
  }
}

TEST_F(ServiceTest, UnknownPathsAndMethodsAreRefused) {
  EXPECT_EQ(send(get("/nowhere")).status, 404);
  EXPECT_EQ(send(get("/health/extra")).status, 404);
  EXPECT_EQ(send("DELETE /health HTTP/1.1\r\n\r\n").status, 405);
}

TEST_F(ServiceTest, EchoShowsFieldsHeadersAndQueryInArrivalOrder) {
  Answer answer = send(post("/test/echo?q=2&p=1", "z=1&a=x%26y&m&a=b+c",
                            "X-Zulu: last-name-first\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                            "X-Alpha: 1\r\nx-zulu: again\r\n"));
  ASSERT_EQ(answer.status, 200) << answer.head;
  auto root = engine::JsonTree::parse(answer.body, "the service reply");
  ASSERT_TRUE(root);
  auto pairs = [&](const char* member) {
    std::vector<std::string> texts;
    for (const engine::JsonNode* item = root->child(member)->firstChild(); item; item = item->nextSibling()) {
      texts.push_back(item->firstChild()->stringValue() + "=" +
                      item->firstChild()->nextSibling()->stringValue());
    }
    return texts;
  };
  EXPECT_EQ(pairs("fields"), (std::vector<std::string>{"z=1", "a=x&y", "m=", "a=b c"}));
  EXPECT_EQ(pairs("query"), (std::vector<std::string>{"q=2", "p=1"}));
  EXPECT_EQ(pairs("headers"), (std::vector<std::string>{"Host=127.0.0.1", "X-Zulu=last-name-first",
                                                        "Content-Type=application/x-www-form-urlencoded",
                                                        "X-Alpha=1", "x-zulu=again", "Content-Length=19"}));
  EXPECT_NE(answer.head.find("X-Echo-Fields: 4"), std::string::npos) << answer.head;
}

TEST_F(ServiceTest, BadRequestsGetClearStatusCodes) {
  struct Case {
    std::string request;
    int status;
  };
  std::string hugeHead = "GET /health HTTP/1.1\r\nX-Big: " + std::string(70 * 1024, 'a') + "\r\n\r\n";
  // Status 0: a request line that cannot be read at all is dropped without an answer.
  for (const Case& c :
       {Case{"GARBAGE\r\n\r\n", 0}, Case{"GET /health HTTP/2.0\r\n\r\n", 505},
        Case{"GET /health HTTP/1.1\r\n Folded: x\r\n\r\n", 200},
        Case{"POST /health HTTP/1.1\r\nContent-Length: abc\r\n\r\n", 400},
        Case{"POST /health HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab", 400},
        Case{"POST /health HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 200},
        Case{"POST /health HTTP/1.1\r\nContent-Length: 999999999\r\n\r\n", 413}, Case{hugeHead, 431},
        Case{std::string("\x16\x03\x01\x02\x00\r\n\r\n", 9), 0}}) {
    SCOPED_TRACE(c.request.substr(0, 60));
    EXPECT_EQ(send(c.request).status, c.status);
  }
  EXPECT_EQ(send(get("/health")).status, 200) << "the service still answers";
}

TEST_F(ServiceTest, AChunkedBodyIsReadWhole) {
  Answer answer = send(
      "POST /test/echo HTTP/1.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
      "Transfer-Encoding: chunked\r\n\r\n3\r\na=1\r\n4\r\n&b=2\r\n0\r\n\r\n");
  ASSERT_EQ(answer.status, 200) << answer.head;
  EXPECT_NE(answer.body.find(R"("fields":[["a","1"],["b","2"]])"), std::string::npos) << answer.body;
}

TEST_F(ServiceTest, ABodyOverTheLimitIsRefusedWhileItArrives) {
  const size_t size = service::HttpServer::kMaxBodyBytes + 1;
  rawclient::Connection connection(localService().port());
  ASSERT_TRUE(connection.connected());
  ASSERT_TRUE(connection.send("POST /test/echo HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n"));
  char sizeLine[32];
  std::snprintf(sizeLine, sizeof(sizeLine), "%zx\r\n", size);
  connection.send(sizeLine);
  connection.send(std::string(size, 'x') + "\r\n0\r\n\r\n");
  Answer answer = rawclient::parseAnswer(connection.readAll());
  EXPECT_EQ(answer.status, 413);
}

TEST_F(ServiceTest, ExpectContinueIsAnswered) {
  rawclient::Connection connection(localService().port());
  ASSERT_TRUE(connection.connected());
  ASSERT_TRUE(
      connection.send("POST /test/echo HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 3\r\n"
                      "Content-Type: application/x-www-form-urlencoded\r\n\r\n"));
  EXPECT_EQ(connection.readUntil("\r\n\r\n"), "HTTP/1.1 100 Continue\r\n\r\n");
  ASSERT_TRUE(connection.send("a=1"));
  Answer answer = rawclient::parseAnswer(connection.readAll());
  EXPECT_EQ(answer.status, 200);
  EXPECT_NE(answer.body.find(R"("fields":[["a","1"]])"), std::string::npos) << answer.body;
}

TEST_F(ServiceTest, TestEndpointsCheckTheirQueries) {
  for (const char* path :
       {"/test/status?code=abc", "/test/status?code=99", "/test/status?code=600", "/test/delay?seconds=-1",
        "/test/delay?seconds=61", "/test/delay", "/test/file?size=-1", "/test/file?size=16777217",
        "/test/truncated?size=10&sent=10"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(send(get(path)).status, 400);
  }
}

TEST_F(ServiceTest, FileBodiesAreDeterministicAndTruncationSendsLess) {
  Answer file = send(get("/test/file?size=5000&seed=9"));
  EXPECT_EQ(file.status, 200);
  EXPECT_EQ(file.body, service::testFileBytes(5000, 9));
  EXPECT_NE(file.body, service::testFileBytes(5000, 8));

  Answer cut = send(get("/test/truncated?size=100&sent=10"));
  EXPECT_EQ(cut.status, 200);
  EXPECT_NE(cut.head.find("Content-Length: 100"), std::string::npos);
  EXPECT_EQ(cut.body, service::testFileBytes(100, 0).substr(0, 10));
}

TEST_F(ServiceTest, ADelayedReplyComesAfterItsDelay) {
  Answer answer = send(get("/test/delay?seconds=0.05"));
  EXPECT_EQ(answer.status, 200);
  auto root = engine::JsonTree::parse(answer.body, "the service reply");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->getDouble("delayed", 0), 0.05);
  EXPECT_EQ(root->getInt("ret", -1), 0);
}

TEST_F(ServiceTest, AScriptedPathAnswersItsScriptBeforeItsRoute) {
  ASSERT_TRUE(localService().scriptReply("/health", 500, R"({"ret":9})"));
  ASSERT_TRUE(localService().scriptReply("/not/routed", 200, R"({"ret":0,"list":[]})"));
  Answer health = send(get("/health"));
  EXPECT_EQ(health.status, 500);
  EXPECT_EQ(health.body, R"({"ret":9})");
  EXPECT_EQ(send(post("/health", "")).status, 500) << "every method of the path";
  EXPECT_EQ(send(get("/not/routed")).body, R"({"ret":0,"list":[]})");
  EXPECT_EQ(send(get("/test/status?code=201")).status, 201) << "other paths keep their routes";

  localService().get().clearScriptedReplies("/health");
  EXPECT_EQ(send(get("/health")).status, 200);
  EXPECT_EQ(send(get("/not/routed")).status, 200);
  localService().get().clearScriptedReplies();
  EXPECT_EQ(send(get("/not/routed")).status, 404);
}

TEST_F(ServiceTest, AScriptedDelayHoldsTheReply) {
  ASSERT_TRUE(localService().scriptReply("/health", 200, "{}", 0.05));
  const auto started = std::chrono::steady_clock::now();
  Answer answer = send(get("/health"));
  EXPECT_EQ(answer.body, "{}");
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(50));
}

TEST_F(ServiceTest, OutOfRangeScriptsAreRefused) {
  struct Case {
    const char* path;
    int status;
    double delay;
  };
  for (const Case& c : {Case{"health", 200, 0}, Case{"", 200, 0}, Case{"/health", 99, 0},
                        Case{"/health", 600, 0}, Case{"/health", 200, -1}, Case{"/health", 200, 61}}) {
    SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.status) + " " + std::to_string(c.delay));
    EXPECT_FALSE(localService().scriptReply(c.path, c.status, "{}", c.delay));
  }
  EXPECT_EQ(send(get("/health")).status, 200);
}

TEST_F(ServiceTest, ScriptsCanBeSetAndClearedOverHttp) {
  const std::string form = "Content-Type: application/x-www-form-urlencoded\r\n";
  Answer set = send(post("/test/script", "path=%2Frest%2Fx%2F&status=503&body=%7B%22ret%22%3A2%7D", form));
  ASSERT_EQ(set.status, 200) << set.body;
  Answer scripted = send(post("/rest/x/", "a=1", form));
  EXPECT_EQ(scripted.status, 503);
  EXPECT_EQ(scripted.body, R"({"ret":2})");
  for (const char* bad :
       {"path=rest&status=200", "path=%2Fx&status=abc", "path=%2Fx&delay=99", "status=200"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(send(post("/test/script", bad, form)).status, 400);
  }
  EXPECT_EQ(send(post("/test/script/clear", "path=%2Frest%2Fx%2F", form)).status, 200);
  EXPECT_EQ(send(post("/rest/x/", "a=1", form)).status, 404);
}

TEST(LocalServiceTest, TestRoutesCanBeLeftOut) {
  ScopedLocalService service(service::TestRoutes::Disabled);
  ASSERT_TRUE(service.started());
  EXPECT_EQ(rawclient::exchange(service.port(), get("/test/echo")).status, 404);
  EXPECT_EQ(rawclient::exchange(service.port(), get("/health")).status, 200);
}

void addPingRoutes(service::RouteContext& context) {
  context.server.route("GET", "/ping", [](const service::Request& request, service::Response& response) {
    response.contentType = "text/plain";
    response.body = "pong " + request.queryValue("n");
  });
}

void addPatternRoutes(service::RouteContext& context) {
  context.server.routePattern("GET", "/shape/*/end/",
                              [](const service::Request& request, service::Response& response) {
                                response.contentType = "text/plain";
                                response.body = "pattern " + service::pathSegments(request.path)[2];
                              });
  context.server.route("GET", "/shape/fixed/end/", [](const service::Request&, service::Response& response) {
    response.contentType = "text/plain";
    response.body = "exact";
  });
}

TEST(LocalServiceTest, PatternRoutesMatchWholeSegmentsAfterExactRoutes) {
  ScopedLocalService service(service::TestRoutes::Enabled, addPatternRoutes);
  ASSERT_TRUE(service.started());
  struct Case {
    std::string request;
    int status;
    std::string body;
  };
  for (const Case& c :
       {Case{get("/shape/abc/end/"), 200, "pattern abc"}, Case{get("/shape//end/"), 200, "pattern "},
        Case{get("/shape/fixed/end/"), 200, "exact"}, Case{get("/shape/a/b/end/"), 404, ""},
        Case{get("/shape/abc/end"), 404, ""}, Case{post("/shape/abc/end/", ""), 405, ""}}) {
    SCOPED_TRACE(c.request.substr(0, 30));
    Answer answer = rawclient::exchange(service.port(), c.request);
    EXPECT_EQ(answer.status, c.status);
    if (!c.body.empty()) {
      EXPECT_EQ(answer.body, c.body);
    }
  }
}

void addFailingRoutes(service::RouteContext& context) {
  context.server.routePattern("POST", "/failing/*/*/edit/", [](const service::Request&, service::Response&) {
    throw std::runtime_error("boom");
  });
}

TEST(LocalServiceTest, AFailingHandlerAnswers500AndLogsNoUserId) {
  ScopedLocalService service(service::TestRoutes::Enabled, addFailingRoutes);
  ASSERT_TRUE(service.started());
  LogCapture logs;
  EXPECT_EQ(rawclient::exchange(service.port(), post("/failing/en/8812345678/edit/", "")).status, 500);
  EXPECT_TRUE(logs.has("handler of /failing/... failed: boom")) << logs.text();
  EXPECT_FALSE(logs.has("8812345678"));
}

TEST(LocalServiceTest, AnExtraRouteGroupIsServed) {
  ScopedLocalService service(service::TestRoutes::Enabled, addPingRoutes);
  ASSERT_TRUE(service.started());
  Answer answer = rawclient::exchange(service.port(), get("/ping?n=3"));
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.body, "pong 3");
}

// A handler that reports when it starts waiting and how its wait ended.
struct WaitProbe {
  std::mutex mutex;
  std::condition_variable changed;
  bool waiting = false;
  bool finished = false;
  bool waitedFully = true;
};
WaitProbe gProbe;

void addWaitingRoutes(service::RouteContext& context) {
  service::HttpServer* server = &context.server;
  server->route("GET", "/wait", [server](const service::Request&, service::Response& response) {
    {
      std::lock_guard<std::mutex> lock(gProbe.mutex);
      gProbe.waiting = true;
    }
    gProbe.changed.notify_all();
    bool waited = server->waitUnlessStopped(std::chrono::seconds(60));
    {
      std::lock_guard<std::mutex> lock(gProbe.mutex);
      gProbe.finished = true;
      gProbe.waitedFully = waited;
    }
    response.body = "{}";
  });
}

TEST(LocalServiceTest, StopInterruptsAWaitingHandler) {
  ScopedLocalService service(service::TestRoutes::Enabled, addWaitingRoutes);
  ASSERT_TRUE(service.started());
  std::thread client([port = service.port()] { rawclient::exchange(port, get("/wait")); });
  {
    std::unique_lock<std::mutex> lock(gProbe.mutex);
    ASSERT_TRUE(gProbe.changed.wait_for(lock, std::chrono::seconds(10), [] { return gProbe.waiting; }));
  }
  service.get().stop();
  client.join();
  EXPECT_FALSE(service.get().isRunning());
  std::lock_guard<std::mutex> lock(gProbe.mutex);
  EXPECT_TRUE(gProbe.finished);
  EXPECT_FALSE(gProbe.waitedFully);
}

TEST(LocalServiceTest, TheDatabaseOutlivesARestart) {
  fixtures::TempDir dir;
  std::string path = dir.file("kept.sqlite");
  {
    service::LocalService first;
    ASSERT_NE(first.start(0, path), 0);
    ASSERT_TRUE(first.db().run("INSERT INTO service_meta (key, value) VALUES (?, ?)",
                               {std::string("note"), std::string("it's kept")}));
  }
  service::LocalService second;
  ASSERT_NE(second.start(0, path), 0);
  std::vector<service::SqlRow> rows;
  ASSERT_TRUE(second.db().run("SELECT value FROM service_meta WHERE key = ?", {std::string("note")}, &rows));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(std::get<std::string>(rows[0][0]), "it's kept");
}

TEST(LocalServiceTest, AnUnusableDatabaseOrPortStopsTheStart) {
  fixtures::TempDir dir;
  LogCapture logs;
  std::string corrupt = dir.file("corrupt.sqlite");
  std::ofstream(corrupt) << std::string(4096, 'x');
  service::LocalService broken;
  EXPECT_EQ(broken.start(0, corrupt), 0);
  EXPECT_FALSE(broken.isRunning());
  EXPECT_EQ(broken.start(0, dir.file("missing-folder/db.sqlite")), 0);

  service::LocalService first;
  int port = first.start(0, dir.file("a.sqlite"));
  ASSERT_NE(port, 0);
  service::LocalService second;
  EXPECT_EQ(second.start(port, dir.file("b.sqlite")), 0);
  EXPECT_FALSE(second.isRunning());
  std::string logged = logs.text();
  EXPECT_NE(logged.find("is not usable"), std::string::npos) << logged;
  EXPECT_NE(logged.find("cannot listen on 127.0.0.1:" + std::to_string(port)), std::string::npos) << logged;
}

}  // namespace
