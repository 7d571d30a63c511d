// The worker loop: start queued transfers, drive curl, finish completed and timed-out ones, sleep in poll.
#include "engine/net/HttpWorker.h"

#include <algorithm>
#include <chrono>
#include <mutex>

namespace engine {
namespace {

// Runs the transfers on one thread, which submit() starts when none is running and stop() joins.
// Each round of run() takes the queued jobs, starts them, lets curl move data, reports finished
// and timed-out transfers through mCompletion, and sleeps in curl_multi_poll. mMutex guards the
// queue, the stop flags and the thread handle; the list of active transfers is local to run() and
// needs no lock. submit() and stop() cut the sleep short with curl_multi_wakeup.
constexpr int kMaxPollMs = 1000;

void initialiseCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HttpReply failure(const std::string& error) {
  HttpReply reply;
  reply.error = error;
  return reply;
}

}  // namespace

HttpWorker::HttpWorker(Completion completion) : mCompletion(std::move(completion)) {}

HttpWorker::~HttpWorker() {
  stop(OpenTransfers::Drop);
}

bool HttpWorker::isRunning() const {
  std::lock_guard<std::mutex> lock(mMutex);
  return mThread.joinable();
}

void HttpWorker::submit(HttpJob job) {
  std::lock_guard<std::mutex> lock(mMutex);
  // The loop may already have made its last pass over the queue, so the job is answered here, on
  // the caller's thread. mMutex is held, so the completion must not call back into the worker.
  if (mStopping) {
    mCompletion(job.id, failure("cancelled: the HTTP service is shutting down"));
    return;
  }
  if (!mThread.joinable()) {
    initialiseCurlOnce();
    mMulti = curl_multi_init();
    mThread = std::thread([this] { run(); });
  }
  mQueue.push_back(std::move(job));
  // Under the lock, so a concurrent stop() cannot free the handle in between.
  curl_multi_wakeup(mMulti);
}

void HttpWorker::stop(OpenTransfers open) {
  {
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mThread.joinable()) return;
    mStopping = true;
    mStopMode = open;
  }
  curl_multi_wakeup(mMulti);
  // Joined without the lock, because run() takes mMutex each round and could not get to see the
  // stop flag.
  mThread.join();
  std::lock_guard<std::mutex> lock(mMutex);
  curl_multi_cleanup(mMulti);
  mMulti = nullptr;
  mThread = std::thread();
  mStopping = false;
}

void HttpWorker::run() {
  Active active;
  for (;;) {
    std::deque<HttpJob> incoming;
    bool stopping = false;
    OpenTransfers mode = OpenTransfers::Drop;
    {
      std::lock_guard<std::mutex> lock(mMutex);
      incoming.swap(mQueue);
      stopping = mStopping;
      mode = mStopMode;
    }
    if (stopping) {
      cancelAll(active, incoming, mode);
      return;
    }
    for (HttpJob& job : incoming) start(std::move(job), active);
    int running = 0;
    curl_multi_perform(mMulti, &running);
    // Comes before the time-out check, so that a transfer which completed in this round gets its
    // real reply.
    collectFinished(active);
    enforceReadTimeouts(active);
    // curl remembers a wake-up sent before this call, so a job queued since the swap still ends
    // the sleep at once.
    curl_multi_poll(mMulti, nullptr, 0, pollTimeoutMs(active), nullptr);
  }
}

void HttpWorker::start(HttpJob job, Active& active) {
  auto transfer = std::make_unique<HttpTransfer>(std::move(job));
  std::string error;
  if (!transfer->prepare(error)) {
    mCompletion(transfer->id(), failure(error));
    return;
  }
  curl_multi_add_handle(mMulti, transfer->handle());
  active.push_back(std::move(transfer));
}

void HttpWorker::collectFinished(Active& active) {
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(mMulti, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    auto found = std::find_if(active.begin(), active.end(), [message](const auto& transfer) {
      return transfer->handle() == message->easy_handle;
    });
    if (found == active.end()) continue;
    size_t index = static_cast<size_t>(found - active.begin());
    // The result is read before complete() removes the handle, which invalidates the message.
    complete(active, index, (*found)->finish(message->data.result));
  }
}

void HttpWorker::enforceReadTimeouts(Active& active) {
  auto now = HttpTransfer::Clock::now();
  // Runs backwards because complete() erases entry i and shifts the later ones, which have been
  // visited already.
  for (size_t i = active.size(); i-- > 0;) {
    if (!active[i]->isConnected() || active[i]->readTimeLeft(now).count() > 0) continue;
    complete(active, i, active[i]->failTimedOut());
  }
}

int HttpWorker::pollTimeoutMs(const Active& active) const {
  auto now = HttpTransfer::Clock::now();
  long long wait = kMaxPollMs;
  for (const auto& transfer : active) {
    if (!transfer->isConnected()) continue;
    // Rounded up so that the poll does not wake just short of the deadline: 250.2 ms gives 251. An
    // expired transfer gives 1, and 20 s is capped at kMaxPollMs.
    auto left = std::chrono::ceil<std::chrono::milliseconds>(transfer->readTimeLeft(now)).count();
    wait = std::min(wait, std::max(1LL, static_cast<long long>(left)));
  }
  return static_cast<int>(wait);
}

void HttpWorker::complete(Active& active, size_t index, HttpReply reply) {
  std::unique_ptr<HttpTransfer> transfer = std::move(active[index]);
  active.erase(active.begin() + static_cast<std::ptrdiff_t>(index));
  // Taken off the multi handle before the transfer goes out of scope and its destructor cleans up
  // the easy handle.
  curl_multi_remove_handle(mMulti, transfer->handle());
  mCompletion(transfer->id(), std::move(reply));
}

void HttpWorker::cancelAll(Active& active, std::deque<HttpJob>& queued, OpenTransfers open) {
  const std::string reason = "cancelled: the HTTP service shut down";
  while (!active.empty()) {
    switch (open) {
      case OpenTransfers::Report:
        complete(active, active.size() - 1, active.back()->fail(reason));
        break;
      case OpenTransfers::Drop:
        curl_multi_remove_handle(mMulti, active.back()->handle());
        active.pop_back();
        break;
    }
  }
  // These jobs were never started and have no transfer, so failure() builds their reply.
  for (HttpJob& job : queued) {
    switch (open) {
      case OpenTransfers::Report:
        mCompletion(job.id, failure(reason));
        break;
      case OpenTransfers::Drop:
        break;
    }
  }
}

}  // namespace engine
