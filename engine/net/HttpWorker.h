// The network thread: runs every transfer through one libcurl multi handle and reports each outcome.
#pragma once

#include <curl/curl.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/net/HttpReply.h"
#include "engine/net/HttpTransfer.h"

namespace engine {

/// What happens to transfers still open when the worker stops.
enum class OpenTransfers { Report, Drop };

class HttpWorker {
 public:
  /// Called on the worker thread once per job with its reply.
  using Completion = std::function<void(uint64_t id, HttpReply reply)>;

  explicit HttpWorker(Completion completion);
  /// Stops with OpenTransfers::Drop.
  ~HttpWorker();
  HttpWorker(const HttpWorker&) = delete;
  HttpWorker& operator=(const HttpWorker&) = delete;

  /// Queues a job; the thread starts on the first one.
  void submit(HttpJob job);
  /// Ends open and queued transfers (reported as cancelled, or dropped) and joins the thread.
  void stop(OpenTransfers open);
  bool isRunning() const;

 private:
  using Active = std::vector<std::unique_ptr<HttpTransfer>>;

  void run();
  void start(HttpJob job, Active& active);
  void collectFinished(Active& active);
  void enforceReadTimeouts(Active& active);
  int pollTimeoutMs(const Active& active) const;
  void complete(Active& active, size_t index, HttpReply reply);
  void cancelAll(Active& active, std::deque<HttpJob>& queued, OpenTransfers open);

  Completion mCompletion;
  mutable std::mutex mMutex;
  std::deque<HttpJob> mQueue;
  bool mStopping = false;
  OpenTransfers mStopMode = OpenTransfers::Drop;
  CURLM* mMulti = nullptr;
  std::thread mThread;
};

}  // namespace engine
