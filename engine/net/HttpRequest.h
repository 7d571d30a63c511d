// One HTTP request: what to send, where a download goes, and who hears the reply.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/net/FormBody.h"

namespace engine {

struct HttpReply;

enum class HttpMethod { Get, Post };

/// Filled on the game thread and handed to HttpService::send, which keeps it alive until its
/// reply callback has run (on the game thread, in a later frame).
class HttpRequest : public Object {
 public:
  using ReplyCallback = std::function<void(HttpRequest& request, const HttpReply& reply)>;

  /// A new autoreleased request: method POST, no body, no headers, the service's default time-outs.
  static HttpRequest* create();
  bool init() { return true; }

  void setUrl(const std::string& url) { mUrl = url; }
  const std::string& url() const { return mUrl; }
  void setMethod(HttpMethod method) { mMethod = method; }
  HttpMethod method() const { return mMethod; }

  /// The body bytes exactly as given.
  void setBody(std::string bytes) { mBody = std::move(bytes); }
  const std::string& body() const { return mBody; }
  /// Sets the body to the url-encoded fields, in order ("a=1&b=x%26y").
  void setFormFields(const HttpFields& fields) { mBody = formBody(fields); }

  /// Header lines sent verbatim ("Name: value"); a line that is not well formed is dropped with a log
  /// line that shows its name only, and nothing of a line without a proper name.
  void setHeaders(const std::vector<std::string>& lines);
  void addHeader(const std::string& line);
  const std::vector<std::string>& headers() const { return mHeaders; }

  /// Per-request time-outs in seconds; unset ones take the service's (10 s connect, 20 s read).
  /// The read time-out is the longest wait without any byte moving once connected.
  void setConnectTimeout(double seconds);
  void setReadTimeout(double seconds);
  std::optional<double> connectTimeout() const { return mConnectTimeout; }
  std::optional<double> readTimeout() const { return mReadTimeout; }

  /// Makes the request a download: a 200 reply's whole body replaces this file; nothing else touches it.
  void setDownloadPath(const std::string& path) { mDownloadPath = path; }
  const std::string& downloadPath() const { return mDownloadPath; }
  bool isDownload() const { return !mDownloadPath.empty(); }

  /// Called once on the game thread with the reply; released right after.
  void setReplyCallback(ReplyCallback callback) { mCallback = std::move(callback); }
  /// An object kept alive (retained) until the reply has been delivered.
  void setReplyTarget(Object* target) { mTarget = target; }
  Object* replyTarget() const { return mTarget.get(); }

  void setUserData(void* data) { mUserData = data; }
  void* userData() const { return mUserData; }

  /// Runs the callback once and drops it and the target (the service calls this on the game thread).
  void deliver(const HttpReply& reply);

 private:
  std::string mUrl;
  HttpMethod mMethod = HttpMethod::Post;
  std::string mBody;
  std::vector<std::string> mHeaders;
  std::optional<double> mConnectTimeout;
  std::optional<double> mReadTimeout;
  std::string mDownloadPath;
  ReplyCallback mCallback;
  Ref<Object> mTarget;
  void* mUserData = nullptr;
};

}  // namespace engine
