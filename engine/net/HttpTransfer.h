// One request on the worker thread: the libcurl handle, its callbacks, the body or download file.
#pragma once

#include <curl/curl.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/net/HttpReply.h"
#include "engine/net/HttpRequest.h"

namespace engine {

/// A plain copy of what the worker needs; it never touches the (game-thread) request object.
struct HttpJob {
  uint64_t id = 0;
  HttpMethod method = HttpMethod::Post;
  std::string url;
  std::string body;
  std::vector<std::string> headers;
  double connectTimeout = 10.0;
  double readTimeout = 20.0;
  std::string downloadPath;
};

class HttpTransfer {
 public:
  using Clock = std::chrono::steady_clock;

  /// Largest reply body kept in memory; a larger one fails the request.
  static constexpr size_t kMaxBodyBytes = 64 * 1024 * 1024;

  explicit HttpTransfer(HttpJob job);
  ~HttpTransfer();
  HttpTransfer(const HttpTransfer&) = delete;
  HttpTransfer& operator=(const HttpTransfer&) = delete;

  /// Makes the curl handle (and the temporary file of a download); false when it cannot start.
  bool prepare(std::string& error);
  CURL* handle() const { return mEasy; }
  uint64_t id() const { return mJob.id; }
  bool isDownload() const { return !mJob.downloadPath.empty(); }
  /// The URL as log lines show it.
  const std::string& logUrl() const { return mLogUrl; }

  /// Once connected: the time left before the read time-out fires (zero or less: it has fired).
  Clock::duration readTimeLeft(Clock::time_point now) const;
  bool isConnected() const { return mConnected; }

  /// The reply for a transfer curl finished with `result` (the download is committed or discarded).
  HttpReply finish(CURLcode result);
  /// The reply for a transfer ended here (time-out, shut-down); a download is discarded.
  HttpReply fail(const std::string& error);
  /// The reply for a transfer whose read time-out fired.
  HttpReply failTimedOut();

 private:
  static size_t onBody(char* data, size_t size, size_t count, void* self);
  static size_t onHeader(char* data, size_t size, size_t count, void* self);
  static int onProgress(void* self, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal,
                        curl_off_t ulNow);
  static int onConnected(void* self, char* remoteIp, char* localIp, int remotePort, int localPort);

  bool openTempFile(std::string& error);
  bool writeBody(const char* data, size_t size);
  bool commitDownload(curl_off_t declaredLength, std::string& error);
  void discardDownload();
  void configure();

  HttpJob mJob;
  std::string mLogUrl;
  CURL* mEasy = nullptr;
  curl_slist* mHeaderList = nullptr;
  char mErrorBuffer[CURL_ERROR_SIZE] = {};
  HttpReply mReply;
  bool mConnected = false;
  Clock::time_point mLastActivity;
  curl_off_t mUploaded = 0;
  // Download state: bodies of 200 replies go to the temporary file, others stay in memory.
  std::string mTempPath;
  FILE* mFile = nullptr;
  curl_off_t mWritten = 0;
  bool mWriteFailed = false;
  bool mBodyTooLarge = false;
};

}  // namespace engine
