// Shared pieces of the HTTP client tests: a thread-safe log capture and a fixture that steps frames.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/net/HttpReply.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpService.h"
#include "fixtures/LocalService.h"
#include "support/LogCapture.h"

namespace nettest {

/// Collects log lines while alive (the service logs from several threads).
class LogCapture : public engine::testsupport::LogCapture {
 public:
  /// Every line as "P/tag: text", one per line.
  std::string all() const {
    std::string text;
    for (const auto& line : lines()) {
      text += std::string(engine::logPriorityName(line.priority)) + "/" + line.tag + ": " + line.text + "\n";
    }
    return text;
  }
};

/// What a reply callback saw.
struct Received {
  int calls = 0;
  engine::HttpReply reply;
};

/// A request whose callback records into `received`.
inline engine::HttpRequest* makeRequest(const std::string& url, Received& received) {
  engine::HttpRequest* request = engine::HttpRequest::create();
  request->setUrl(url);
  request->setReplyCallback([&received](engine::HttpRequest&, const engine::HttpReply& reply) {
    ++received.calls;
    received.reply = reply;
  });
  return request;
}

/// Each test: a fresh runtime on the manual clock, a fresh HTTP service, the local service on loopback.
class NetTest : public fixtures::LocalServiceTest {
 protected:
  static constexpr float kFrame = 1.0f / 60;

  void SetUp() override {
    fixtures::LocalServiceTest::SetUp();
    engine::Clock::useManual(1.7e9);
    engine::Runtime::instance().reset();
    engine::HttpService::instance().reset();
  }
  void TearDown() override {
    engine::HttpService::instance().reset();
    engine::Runtime::instance().reset();
    engine::Clock::useReal();
  }

  /// Steps frames until done() holds, waiting on the service's reply signal between frames (never a
  /// fixed sleep); gives up after a bounded number of frames.
  bool stepUntil(const std::function<bool()>& done, int maxFrames = 600) {
    for (int frame = 0; frame < maxFrames; ++frame) {
      if (done()) return true;
      engine::HttpService::instance().waitForReply(std::chrono::milliseconds(50));
      engine::Runtime::instance().step(kFrame);
    }
    return done();
  }

  /// Sends the request and steps until its callback ran once.
  bool sendAndWait(engine::HttpRequest* request, const Received& received) {
    engine::HttpService::instance().send(request);
    return stepUntil([&received] { return received.calls > 0; });
  }

  /// Waits (without stepping frames) until a reply sits in the game thread's queue.
  bool waitForQueuedReply() {
    for (int i = 0; i < 600; ++i) {
      if (engine::HttpService::instance().waitForReply(std::chrono::milliseconds(50))) return true;
    }
    return false;
  }
};

}  // namespace nettest
