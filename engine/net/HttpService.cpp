// The game-thread side of the HTTP client: URL policy, bookkeeping of requests, delivery and log lines.
#include "engine/net/HttpService.h"

#include <cmath>

#include "engine/core/GameThread.h"
#include "engine/log/Log.h"
#include "engine/net/HttpTransfer.h"
#include "engine/net/HttpWorker.h"
#include "engine/net/UrlPolicy.h"

namespace engine {
namespace {

// Keeps a table of sent requests by number and runs their callbacks on the game thread. send()
// copies a request into a job, enters the request in mPending and hands the job to the worker, or
// queues a refusal when the URL policy rejects it. Both outcomes pass through postReply(), which
// queues a closure carrying the number; deliver() later takes the entry out and runs the callback.
// mMutex guards the table, the counters and the time-outs, and is not held while a callback runs
// or the worker is called.
constexpr const char* kTag = "http";
constexpr double kDefaultConnectTimeout = 10.0;
constexpr double kDefaultReadTimeout = 20.0;

const char* methodName(HttpMethod method) {
  switch (method) {
    case HttpMethod::Get:
      return "GET";
    case HttpMethod::Post:
      return "POST";
  }
  return "?";
}

// NOTE: outcome only: no body, header or form value ever reaches the log.
std::string describeOutcome(const HttpReply& reply, bool isDownload) {
  // Gives for example "200 (512 bytes)", "404, file not written" or "200, file not written:
  // incomplete body: 600 of 1000 bytes".
  if (reply.status == 0) return "failed: " + reply.error + (isDownload ? "; file not written" : "");
  std::string text = std::to_string(reply.status);
  if (!isDownload) return text + " (" + std::to_string(reply.body.size()) + " bytes)";
  if (reply.fileWritten) return text + ", file written";
  return text + ", file not written" + (reply.error.empty() ? std::string() : ": " + reply.error);
}

bool validTimeout(double seconds) {
  return std::isfinite(seconds) && seconds > 0;
}

}  // namespace

HttpService& HttpService::instance() {
  static HttpService service;
  return service;
}

HttpService::HttpService() : mConnectTimeout(kDefaultConnectTimeout), mReadTimeout(kDefaultReadTimeout) {
  // NOTE: touching the hand-over queue first makes it outlive this service at exit, so the
  // worker, joined in the destructor, never posts into a destroyed queue.
  GameThread::pending();
  mWorker = std::make_unique<HttpWorker>(&HttpService::postReply);
}

HttpService::~HttpService() {
  mWorker->stop(OpenTransfers::Drop);
}

void HttpService::send(HttpRequest* request) {
  if (!request) return;
  if (GameThread::isBound() && !GameThread::isCurrent()) {
    log(LogPriority::Error, kTag, "send called off the game thread");
  }
  HttpJob job;
  job.method = request->method();
  job.url = request->url();
  job.body = request->body();
  job.headers = request->headers();
  job.downloadPath = request->downloadPath();
  std::string summary = std::string(methodName(job.method)) + " " + urlForLog(job.url);
  {
    std::lock_guard<std::mutex> lock(mMutex);
    job.id = mNextId++;
    // Defaults are fixed at this point: with a service value of 10 s, a request asking for 5 s
    // gets 5, and later changes to the service do not reach this job.
    job.connectTimeout = request->connectTimeout().value_or(mConnectTimeout);
    job.readTimeout = request->readTimeout().value_or(mReadTimeout);
    // Entered before the job or refusal goes out, since a reply that came first would find no
    // entry and be dropped.
    mPending[job.id] = Pending{Ref<HttpRequest>(request), summary};
  }
  UrlVerdict verdict = checkUrl(job.url);
  if (verdict != UrlVerdict::Allowed) {
    log(LogPriority::Warn, kTag, "refused " + summary + ": " + describeVerdict(verdict) + " (not sent)");
    HttpReply reply;
    reply.error = std::string("refused: ") + describeVerdict(verdict);
    postReply(job.id, std::move(reply));
    return;
  }
  // Called without mMutex: while the worker is stopping, submit() runs postReply() directly, and
  // that locks it.
  mWorker->submit(std::move(job));
}

void HttpService::postReply(uint64_t id, HttpReply reply) {
  HttpService& service = instance();
  // NOTE: counted before posting, so a delivery can never run ahead of its count.
  {
    std::lock_guard<std::mutex> lock(service.mMutex);
    ++service.mRepliesWaiting;
  }
  GameThread::post([id, reply = std::move(reply)] { instance().deliver(id, reply); });
  service.mReplyQueued.notify_all();
}

void HttpService::deliver(uint64_t id, const HttpReply& reply) {
  Pending pending;
  {
    std::lock_guard<std::mutex> lock(mMutex);
    // reset() may have zeroed the count with deliveries still queued; the test keeps the unsigned
    // value from wrapping.
    if (mRepliesWaiting > 0) --mRepliesWaiting;
    auto found = mPending.find(id);
    // The entry is gone when reset() emptied the table while this delivery was queued. Numbers are
    // not reused, so it cannot hit a newer request.
    if (found == mPending.end()) return;
    // Moved out so that the callback runs without the lock and may itself call send(); the local
    // reference keeps the request alive until it returns.
    pending = std::move(found->second);
    mPending.erase(found);
  }
  bool isDownload = pending.request->isDownload();
  LogPriority priority =
      reply.ok() && (!isDownload || reply.fileWritten) ? LogPriority::Info : LogPriority::Warn;
  log(priority, kTag, pending.summary + " -> " + describeOutcome(reply, isDownload));
  pending.request->deliver(reply);
}

void HttpService::setConnectTimeout(double seconds) {
  if (!validTimeout(seconds)) {
    log(LogPriority::Warn, kTag, "connect time-out must be positive; kept the previous one");
    return;
  }
  std::lock_guard<std::mutex> lock(mMutex);
  mConnectTimeout = seconds;
}

void HttpService::setReadTimeout(double seconds) {
  if (!validTimeout(seconds)) {
    log(LogPriority::Warn, kTag, "read time-out must be positive; kept the previous one");
    return;
  }
  std::lock_guard<std::mutex> lock(mMutex);
  mReadTimeout = seconds;
}

double HttpService::connectTimeout() const {
  std::lock_guard<std::mutex> lock(mMutex);
  return mConnectTimeout;
}

double HttpService::readTimeout() const {
  std::lock_guard<std::mutex> lock(mMutex);
  return mReadTimeout;
}

size_t HttpService::pendingCount() const {
  std::lock_guard<std::mutex> lock(mMutex);
  return mPending.size();
}

size_t HttpService::repliesWaiting() const {
  std::lock_guard<std::mutex> lock(mMutex);
  return mRepliesWaiting;
}

bool HttpService::waitForReply(std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(mMutex);
  // Returns at once when a reply is already counted; the predicate also absorbs spurious wake-ups,
  // and a time-out with none counted gives false.
  return mReplyQueued.wait_for(lock, timeout, [this] { return mRepliesWaiting > 0; });
}

bool HttpService::isWorkerRunning() const {
  return mWorker->isRunning();
}

void HttpService::shutdown() {
  mWorker->stop(OpenTransfers::Report);
}

void HttpService::reset() {
  mWorker->stop(OpenTransfers::Drop);
  // Declared outside the locked block so that requests are released after unlocking; releasing one
  // can destroy a callback or target whose clean-up calls this service.
  std::map<uint64_t, Pending> forgotten;
  {
    std::lock_guard<std::mutex> lock(mMutex);
    forgotten.swap(mPending);
    mRepliesWaiting = 0;
    mConnectTimeout = kDefaultConnectTimeout;
    mReadTimeout = kDefaultReadTimeout;
  }
}

}  // namespace engine
