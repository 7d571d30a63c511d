// The shared asynchronous HTTP client: sends requests on a worker thread, delivers replies on the game
// thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/base/Object.h"
#include "engine/net/HttpReply.h"
#include "engine/net/HttpRequest.h"

namespace engine {

class HttpWorker;

/// Every reply, failures and refusals included, reaches the request's callback through the game
/// thread's hand-over queue, so it always runs on the game thread in a later frame than the send.
/// TLS always verifies certificate and host; plain http is sent only to loopback hosts.
class HttpService {
 public:
  static HttpService& instance();

  /// Sends the request (game thread). The request is retained until its reply callback has run.
  void send(HttpRequest* request);

  /// Time-outs for requests that set none, in seconds (10 s connect and 20 s read at start).
  void setConnectTimeout(double seconds);
  void setReadTimeout(double seconds);
  double connectTimeout() const;
  double readTimeout() const;

  /// Requests sent whose reply callback has not run yet.
  size_t pendingCount() const;
  /// Replies handed to the game thread's queue and not delivered yet.
  size_t repliesWaiting() const;
  /// Blocks until a reply waits in the game thread's queue or the time has passed; answers whether
  /// one waits. For hosts and tests that would otherwise spin between frames.
  bool waitForReply(std::chrono::milliseconds timeout) const;
  /// True while the worker thread runs (it starts with the first request).
  bool isWorkerRunning() const;

  /// Cancels open transfers (their replies are still delivered, as failures) and joins the worker;
  /// a later send starts it again.
  void shutdown();
  /// For tests: stops the worker, forgets undelivered requests without calling them, and restores
  /// the default time-outs.
  void reset();

 private:
  HttpService();
  ~HttpService();

  struct Pending {
    Ref<HttpRequest> request;
    std::string summary;  // method and URL as log lines show it
  };

  void deliver(uint64_t id, const HttpReply& reply);
  static void postReply(uint64_t id, HttpReply reply);

  mutable std::mutex mMutex;
  mutable std::condition_variable mReplyQueued;
  size_t mRepliesWaiting = 0;
  std::map<uint64_t, Pending> mPending;
  uint64_t mNextId = 1;
  double mConnectTimeout;
  double mReadTimeout;
  std::unique_ptr<HttpWorker> mWorker;
};

}  // namespace engine
