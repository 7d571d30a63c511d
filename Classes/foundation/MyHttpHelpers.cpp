// The web-service transport: one reference-counted client per request, bodies parsed for the callback.
#include "MyHttpHelpers.h"

#include <atomic>
#include <memory>

#include "engine/core/GameThread.h"
#include "engine/json/JsonTree.h"
#include "engine/json/JsonValue.h"
#include "engine/log/Log.h"
#include "engine/net/HttpReply.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpService.h"
#include "engine/net/UrlPolicy.h"

namespace {

constexpr double kConnectTimeoutSeconds = 10.0;
constexpr double kReadTimeoutSeconds = 20.0;

// Raised in the constructor and lowered in the destructor, so it counts every client that exists,
// whichever call made it. Being atomic, it stays right even if a client is released on another
// thread.
std::atomic<long> sLiveClients{0};

// The result is autoreleased and the headers are already copied in. No caller here keeps a
// reference, so the client has to be given its request in the same call, which then holds on to
// it.
MyHttpHelpers::MyHttpClient* createClient(const MyHttpHelpers::Headers& headers) {
  auto* client = engine::createAutoreleased<MyHttpHelpers::MyHttpClient>();
  // NOTE: the engine's request drops a malformed line, logging its name only.
  if (client != nullptr) client->mHeaders = headers;
  return client;
}

}  // namespace

MyHttpHelpers::MyHttpClient::MyHttpClient() {
  ++sLiveClients;
}

MyHttpHelpers::MyHttpClient::~MyHttpClient() {
  --sLiveClients;
}

// Nothing to prepare here: the headers and the save path are assigned from outside, between
// creation and post().
bool MyHttpHelpers::MyHttpClient::init() {
  return true;
}

long MyHttpHelpers::MyHttpClient::liveCount() {
  return sLiveClients.load();
}

// responseCallback() picks the first filled slot, so one left from an earlier post would win. For
// example, a text post followed by a tree post on the same client would otherwise hand the second
// reply to the old text callback.
void MyHttpHelpers::MyHttpClient::clearCallbacks() {
  mTextCallback = nullptr;
  mTreeCallback = nullptr;
  mValueCallback = nullptr;
  mSaveCallback = nullptr;
}

// The callback arrives by value, so emptying the slots first cannot destroy it. An empty callback
// is allowed: the request still goes out and its reply is dropped.
void MyHttpHelpers::MyHttpClient::post(const std::string& url, const Params& params, TextCallback callback) {
  clearCallbacks();
  mTextCallback = std::move(callback);
  send(url, params, Handler::Body);
}

void MyHttpHelpers::MyHttpClient::post(const std::string& url, const Params& params, TreeCallback callback) {
  clearCallbacks();
  mTreeCallback = std::move(callback);
  send(url, params, Handler::Body);
}

void MyHttpHelpers::MyHttpClient::post(const std::string& url, const Params& params, ValueCallback callback) {
  clearCallbacks();
  mValueCallback = std::move(callback);
  send(url, params, Handler::Body);
}

// mSavePath must be set before this call, because send() passes it to the request at once.
void MyHttpHelpers::MyHttpClient::post(const std::string& url, const Params& params, SaveCallback callback) {
  clearCallbacks();
  mSaveCallback = std::move(callback);
  send(url, params, Handler::Save);
}

// Builds the whole request before handing it to the service at the end; the handler decides
// whether the reply stays in memory or goes to a file.
void MyHttpHelpers::MyHttpClient::send(const std::string& url, const Params& params, Handler handler) {
  engine::HttpRequest* request = engine::HttpRequest::create();
  request->setUrl(url);
  request->setMethod(engine::HttpMethod::Post);
  // Keys as given, values percent-encoded with lower-case hex digits, as the service has always seen.
  request->setBody(engine::formBody(params, engine::HexCase::Lower, engine::FormNames::AsGiven));
  request->setHeaders(mHeaders);
  // NOTE: per request rather than on the shared client, so other users' time-outs stay theirs.
  request->setConnectTimeout(kConnectTimeoutSeconds);
  request->setReadTimeout(kReadTimeoutSeconds);
  // The request retains this client until the handler has run, so `this` outlives the call.
  request->setReplyTarget(this);
  // Only the save branch sets a download path; its handler then looks at the outcome and not at
  // the body.
  switch (handler) {
    case Handler::Body:
      request->setReplyCallback([this](engine::HttpRequest& sent, const engine::HttpReply& reply) {
        responseCallback(sent, reply);
      });
      break;
    case Handler::Save:
      request->setDownloadPath(mSavePath);
      request->setReplyCallback([this](engine::HttpRequest& sent, const engine::HttpReply& reply) {
        responseCallbackSave(sent, reply);
      });
      break;
  }
  engine::HttpService::instance().send(request);
}

// The status is not judged here: an error page or a status of 0 takes the same way as a 200, so
// the callback must check the status before it relies on the body.
void MyHttpHelpers::MyHttpClient::responseCallback(engine::HttpRequest& request,
                                                   const engine::HttpReply& reply) {
  const std::string& body = reply.body;
  if (mTextCallback) {
    mTextCallback(reply.status, body);
    return;
  }
  // Names the source of the body for the two parsers; the text path has returned by now, since it
  // parses nothing.
  const std::string what = "the reply of " + engine::urlForLog(request.url());
  if (mTreeCallback) {
    // The tree is owned by this block and only lent to the callback, which must copy whatever it
    // wants to keep.
    std::unique_ptr<engine::JsonNode> root = engine::JsonTree::parse(body, what);
    mTreeCallback(reply.status, root.get());
    return;
  }
  if (mValueCallback) {
    // A default picojson value is null, so the callback has a valid object to look at even when
    // nothing was parsed.
    picojson::value value;
    engine::parseJsonValue(body, value, what);
    mValueCallback(reply.status, value);
  }
}

void MyHttpHelpers::MyHttpClient::responseCallbackSave(engine::HttpRequest&, const engine::HttpReply& reply) {
  // All three must hold: a 200 whose file could not be written reports (200, false), and a 204
  // reports (204, false). The status is passed on unchanged, so the callback can tell a refusal by
  // the server from a local write failure.
  bool ok = reply.status == 200 && reply.error.empty() && reply.fileWritten;
  if (mSaveCallback) mSaveCallback(reply.status, ok);
}

void MyHttpHelpers::post(const std::string& url, const Headers& headers, const Params& params,
                         TextCallback callback) {
  // The argument's type picks the client's overload and with it the slot to fill.
  if (MyHttpClient* client = createClient(headers)) client->post(url, params, std::move(callback));
}

void MyHttpHelpers::post(const std::string& url, const Headers& headers, const Params& params,
                         TreeCallback callback) {
  if (MyHttpClient* client = createClient(headers)) client->post(url, params, std::move(callback));
}

void MyHttpHelpers::post(const std::string& url, const Headers& headers, const Params& params,
                         ValueCallback callback) {
  if (MyHttpClient* client = createClient(headers)) client->post(url, params, std::move(callback));
}

void MyHttpHelpers::download(const std::string& url, const Headers& headers, const Params& params,
                             const std::string& savePath, SaveCallback callback) {
  if (savePath.empty()) {
    // NOTE: still answered in a later frame on the game thread, like every other outcome.
    engine::log(engine::LogPriority::Warn, "MyHttpHelpers", "download without a target file refused");
    engine::GameThread::post([callback = std::move(callback)] {
      // Status 0 with false is also what a download without any reply reports, so callers need no
      // separate case for an empty path.
      if (callback) callback(0, false);
    });
    return;
  }
  MyHttpClient* client = createClient(headers);
  if (client == nullptr) return;
  // Has to come before post(), which starts the request with the path as it is at that moment.
  client->mSavePath = savePath;
  client->post(url, params, std::move(callback));
}
