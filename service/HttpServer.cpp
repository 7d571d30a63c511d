// The local HTTP server on libmicrohttpd: the library reads and checks requests and writes answers;
// this file gathers one request, routes it and hands the answer back.
#include "service/HttpServer.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>

#include "engine/log/Log.h"
#include "service/UrlEncoded.h"

namespace service {

/// One request while it arrives: the raw target from the request line, then its body.
struct HttpServer::Exchange {
  // Still holds the query and the percent escapes; readRequest splits it.
  std::string target;
  std::string body;
  // Set on the first call without data, which announces the head; the next call without data means
  // that the body is complete.
  bool headSeen = false;
  // An error answer was already queued, so later calls must not queue a second one.
  bool refused = false;
  // The body outgrew the limit while arriving; the 413 waits until its end.
  bool tooLarge = false;
};

namespace {

constexpr const char* kTag = "service";
// Seconds a silent connection stays open.
constexpr unsigned kIdleSeconds = 10;
// Connections the library itself accepts: room above the served limit, so the extra ones get a 503.
constexpr unsigned kAcceptedConnections = HttpServer::kMaxConnections + 32;

// The text is placed into the JSON without escaping, so pass plain words without quotes or
// backslashes.
Response errorResponse(int status, const char* text) {
  Response response;
  response.status = status;
  response.body = std::string("{\"error\":\"") + text + "\",\"ret\":1}";
  return response;
}

bool startsWithNoCase(const std::string& text, const char* prefix) {
  size_t length = std::strlen(prefix);
  return text.size() >= length && strncasecmp(text.c_str(), prefix, length) == 0;
}

// The library calls this when it has the request line, and hands the returned pointer to the later
// callbacks of this request as their state. forgetExchange owns the deletion.
void* rememberTarget(void*, const char* uri, MHD_Connection*) {
  auto* exchange = new HttpServer::Exchange;
  exchange->target = uri ? uri : "";
  return exchange;
}

// Runs when a request ends, whether answered or broken off, so the Exchange is released on both
// ways out.
void forgetExchange(void*, MHD_Connection*, void** state, MHD_RequestTerminationCode) {
  delete static_cast<HttpServer::Exchange*>(*state);
  *state = nullptr;
}

// Runs at the start and the end of a connection, which keeps the server's count equal to the
// connections open now, including those that will be refused.
void countConnection(void* server, MHD_Connection*, void**, MHD_ConnectionNotificationCode code) {
  static_cast<HttpServer*>(server)->onConnectionCount(code == MHD_CONNECTION_NOTIFY_STARTED ? 1 : -1);
}

// Bridges the C callback to the server object passed at start; MHD_NO makes the library close the
// connection without an answer.
MHD_Result answerRequest(void* server, MHD_Connection* connection, const char*, const char* method,
                         const char*, const char* uploadData, size_t* uploadSize, void** state) {
  int handled =
      static_cast<HttpServer*>(server)->onRequest(connection, method, uploadData, uploadSize, state);
  return handled ? MHD_YES : MHD_NO;
}

void logLibrary(void*, const char* format, va_list arguments) {
  // Messages longer than 511 characters are cut by vsnprintf.
  char text[512];
  std::vsnprintf(text, sizeof(text), format, arguments);
  std::string line(text);
  while (!line.empty() && line.back() == '\n') line.pop_back();
  engine::log(engine::LogPriority::Warn, kTag, line);
}

MHD_Result collectHeader(void* fields, MHD_ValueKind, const char* name, size_t nameSize, const char* value,
                         size_t valueSize) {
  // Sizes are passed along because names and values may contain zero bytes; a header without a
  // value becomes an empty text.
  static_cast<Fields*>(fields)->push_back(
      {std::string(name, nameSize), value ? std::string(value, valueSize) : std::string()});
  return MHD_YES;
}

// Call once per exchange: it moves the body out to spare a copy of up to 32 MiB.
Request readRequest(MHD_Connection* connection, const char* method, HttpServer::Exchange& exchange) {
  Request request;
  request.method = method;
  splitTarget(exchange.target, request);
  MHD_get_connection_values_n(connection, MHD_HEADER_KIND, collectHeader, &request.headers);
  request.body = std::move(exchange.body);
  const std::string* type = request.header("Content-Type");
  // Matches by prefix, so a type followed by "; charset=utf-8" counts too. Other types leave the
  // form empty.
  if (type && startsWithNoCase(*type, "application/x-www-form-urlencoded")) {
    request.form = parseUrlEncoded(request.body);
  }
  return request;
}

// A body cut short on purpose: the full length is announced, the reader stops after `sendOnly` bytes.
struct CutBody {
  std::string bytes;
  size_t sendOnly = 0;
};

// The library asks for the bytes at a position until the announced size is reached. With 100 bytes
// announced and sendOnly 40, the first call can give 40 bytes; the call at position 40 reports an
// error, which makes the library drop the connection.
ssize_t readCutBody(void* body, uint64_t position, char* buffer, size_t room) {
  auto* cut = static_cast<CutBody*>(body);
  if (position >= cut->sendOnly) return MHD_CONTENT_READER_END_WITH_ERROR;
  size_t count = std::min(room, cut->sendOnly - static_cast<size_t>(position));
  std::memcpy(buffer, cut->bytes.data() + position, count);
  return static_cast<ssize_t>(count);
}

void freeCutBody(void* body) {
  delete static_cast<CutBody*>(body);
}

MHD_Response* makeResponse(const Response& response) {
  if (!response.sendOnly) {
    // The copy is needed because the Response is gone by the time the library sends the bytes.
    return MHD_create_response_from_buffer(response.body.size(), const_cast<char*>(response.body.data()),
                                           MHD_RESPMEM_MUST_COPY);
  }
  // Clamped to the body size, so the reader never copies beyond the stored bytes.
  auto* cut = new CutBody{response.body, std::min(*response.sendOnly, response.body.size())};
  MHD_Response* made =
      MHD_create_response_from_callback(response.body.size(), 32 * 1024, readCutBody, cut, freeCutBody);
  // The library takes over the CutBody only when creation succeeds, and then frees it through
  // freeCutBody.
  if (!made) delete cut;
  return made;
}

bool sendResponse(MHD_Connection* connection, const Response& response) {
  MHD_Response* made = makeResponse(response);
  if (!made) return false;
  MHD_add_response_header(made, "Content-Type", response.contentType.c_str());
  // One request per connection, as the clients of this service expect.
  MHD_add_response_header(made, "Connection", "close");
  for (const Field& field : response.headers) {
    MHD_add_response_header(made, field.name.c_str(), field.value.c_str());
  }
  MHD_Result queued = MHD_queue_response(connection, static_cast<unsigned>(response.status), made);
  // Gives up this function's own reference; a queued response is kept alive by the library until
  // it is sent.
  MHD_destroy_response(made);
  return queued == MHD_YES;
}

// The announced body length; nullopt when there is none or it is unreadable.
std::optional<unsigned long long> announcedLength(MHD_Connection* connection) {
  const char* text = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, "Content-Length");
  if (!text) return std::nullopt;
  char* end = nullptr;
  // strtoull reports overflow through errno and does not clear it on success, so an old value must
  // be reset first.
  errno = 0;
  unsigned long long value = std::strtoull(text, &end, 10);
  // Refuses a text without digits, one with trailing characters such as "12x", and a number out of
  // range.
  if (end == text || *end != '\0' || errno != 0) return std::nullopt;
  return value;
}

// Two length headers make the body's end ambiguous: such a request is refused, never guessed at.
bool hasOneLengthAtMost(MHD_Connection* connection) {
  Fields headers;
  // Lists the headers because a lookup by name would return a single value and hide a second one.
  MHD_get_connection_values_n(connection, MHD_HEADER_KIND, collectHeader, &headers);
  int lengths = 0;
  for (const Field& header : headers) lengths += strcasecmp(header.name.c_str(), "Content-Length") == 0;
  return lengths <= 1;
}

}  // namespace

HttpServer::HttpServer() = default;

HttpServer::~HttpServer() {
  // Joins the library's threads before the members they use are destroyed.
  stop();
}

void HttpServer::route(const std::string& method, const std::string& path, Handler handler) {
  // Connection threads read the routes without a lock, so the tables must not change while the
  // server runs.
  if (mRunning) {
    engine::log(engine::LogPriority::Error, kTag, "route added after start ignored: " + method + " " + path);
    return;
  }
  // Registering the same method and path again replaces the earlier handler.
  mRoutes[{method, path}] = std::move(handler);
}

void HttpServer::routePattern(const std::string& method, const std::string& pattern, Handler handler) {
  if (mRunning) {
    engine::log(engine::LogPriority::Error, kTag,
                "route added after start ignored: " + method + " " + pattern);
    return;
  }
  mPatterns.push_back({method, pathSegments(pattern), std::move(handler)});
}

// Reports through pathKnown that a pattern fits the path but not the method, which dispatch turns
// into a 405. The flag is only ever set here, so the caller must initialise it.
const HttpServer::PatternRoute* HttpServer::findPattern(const std::string& method, const std::string& path,
                                                        bool* pathKnown) const {
  const std::vector<std::string> segments = pathSegments(path);
  for (const PatternRoute& pattern : mPatterns) {
    // A "*" stands for exactly one segment, so paths of another depth cannot match.
    if (pattern.segments.size() != segments.size()) continue;
    bool matches = true;
    for (size_t i = 0; i < segments.size() && matches; ++i) {
      matches = pattern.segments[i] == "*" || pattern.segments[i] == segments[i];
    }
    if (!matches) continue;
    if (pattern.method == method) return &pattern;
    *pathKnown = true;
  }
  return nullptr;
}

int HttpServer::start(int port) {
  // A second start keeps the running server and its port, whatever port is asked for.
  if (mRunning) return mPort;
  if (port < 0 || port > 65535) {
    engine::log(engine::LogPriority::Error, kTag, "port out of range: " + std::to_string(port));
    return 0;
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  // Loopback only, so other machines cannot connect.
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Reset before the daemon starts, or handlers of a restarted server would see the old stop and
  // end their waits at once.
  mStopping = false;
  mOpenConnections = 0;
  // A thread per connection lets a handler block, as delayed answers do, without holding up the
  // others.
  const unsigned flags = MHD_USE_THREAD_PER_CONNECTION | MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_ERROR_LOG;
  // The options are variadic, so the compiler converts nothing: each value needs the very type the
  // library reads, hence the size_t cast and the unsigned 256u. The socket address given here
  // takes the place of the port argument.
  mDaemon = MHD_start_daemon(
      flags, static_cast<uint16_t>(port), nullptr, nullptr, answerRequest, this, MHD_OPTION_EXTERNAL_LOGGER,
      logLibrary, nullptr, MHD_OPTION_SOCK_ADDR, reinterpret_cast<sockaddr*>(&address),
      MHD_OPTION_CONNECTION_LIMIT, kAcceptedConnections, MHD_OPTION_CONNECTION_TIMEOUT, kIdleSeconds,
      MHD_OPTION_CONNECTION_MEMORY_LIMIT, static_cast<size_t>(kMaxHeadBytes), MHD_OPTION_LISTEN_BACKLOG_SIZE,
      256u, MHD_OPTION_URI_LOG_CALLBACK, rememberTarget, nullptr, MHD_OPTION_NOTIFY_COMPLETED, forgetExchange,
      nullptr, MHD_OPTION_NOTIFY_CONNECTION, countConnection, this, MHD_OPTION_END);
  if (!mDaemon) {
    engine::logf(engine::LogPriority::Error, kTag, "cannot listen on 127.0.0.1:%d: %s", port,
                 std::strerror(errno));
    mPort = 0;
    return 0;
  }
  // With port 0 the system picks the port, so the real one is asked back.
  const MHD_DaemonInfo* info = MHD_get_daemon_info(mDaemon, MHD_DAEMON_INFO_BIND_PORT);
  mPort = info ? info->port : port;
  mRunning = true;
  return mPort;
}

void HttpServer::stop() {
  if (!mRunning) return;
  {
    // The flag changes under the mutex so that a waiter cannot miss it between testing the flag
    // and going to sleep.
    std::lock_guard<std::mutex> lock(mMutex);
    mStopping = true;
  }
  mStopSignal.notify_all();
  // Joins the connection threads, so the waiting handlers must have been woken first or this would
  // last as long as their delays.
  MHD_stop_daemon(mDaemon);
  mDaemon = nullptr;
  mRunning = false;
}

bool HttpServer::waitUnlessStopped(std::chrono::milliseconds duration) {
  std::unique_lock<std::mutex> lock(mMutex);
  // wait_for returns the flag's state, negated here: true after the full time, false on a stop. A
  // wait begun after the stop returns at once.
  return !mStopSignal.wait_for(lock, duration, [this] { return mStopping; });
}

// Called several times per request: once for the head, then for pieces of the body, and finally
// with no data. Setting the upload size to 0 tells the library that a piece was consumed. A zero
// result closes the connection.
int HttpServer::onRequest(MHD_Connection* connection, const char* method, const char* uploadData,
                          size_t* uploadSize, void** state) {
  auto* exchange = static_cast<Exchange*>(*state);
  if (!exchange) return false;
  if (exchange->refused) {
    // The refusal is queued; the rest of the body is read and dropped.
    *uploadSize = 0;
    return true;
  }
  if (*uploadSize > 0) {
    // A body over the limit is read to its end and dropped, so that the client is there to read
    // the refusal; nothing more of it is kept.
    exchange->tooLarge = exchange->tooLarge || exchange->body.size() + *uploadSize > kMaxBodyBytes;
    if (!exchange->tooLarge) exchange->body.append(uploadData, *uploadSize);
    if (exchange->tooLarge) std::string().swap(exchange->body);
    *uploadSize = 0;
    return true;
  }
  if (!exchange->headSeen) {
    // The head has arrived: refuse what cannot be served before reading a body.
    exchange->headSeen = true;
    // The count includes this connection, so 256 are served and the 257th is refused.
    if (mOpenConnections.load() > static_cast<int>(kMaxConnections)) {
      exchange->refused = true;
      return sendResponse(connection, errorResponse(503, "too many connections"));
    }
    if (!hasOneLengthAtMost(connection)) {
      exchange->refused = true;
      return sendResponse(connection, errorResponse(400, "malformed request"));
    }
    // A body sent without a length, such as a chunked one, passes here and is measured as its
    // pieces arrive.
    std::optional<unsigned long long> length = announcedLength(connection);
    if (length && *length > kMaxBodyBytes) {
      exchange->refused = true;
      return sendResponse(connection, errorResponse(413, "request too large"));
    }
    return true;
  }
  if (exchange->tooLarge) return sendResponse(connection, errorResponse(413, "request too large"));
  Request request = readRequest(connection, method, *exchange);
  Response response;
  dispatch(request, response);
  return sendResponse(connection, response);
}

bool HttpServer::answerScript(const Request& request, Response& response) {
  std::optional<ScriptedReply> script = mScripts.find(request.path);
  if (!script) return false;
  // Whole milliseconds: 1.5 seconds become 1500, and a delay under one millisecond becomes 0 and
  // is not waited for.
  auto wait = std::chrono::milliseconds(static_cast<long long>(script->delaySeconds * 1000.0));
  // A stop during the delay replaces the scripted answer with a 503, so shutting down does not
  // wait for the script.
  if (wait.count() > 0 && !waitUnlessStopped(wait)) {
    response = errorResponse(503, "stopping");
    return true;
  }
  response.status = script->status;
  response.contentType = script->contentType;
  response.body = script->body;
  return true;
}

// Looks for an answer in a fixed order: script, exact route, pattern. An exact route thus wins
// over a pattern that fits the same path.
void HttpServer::dispatch(const Request& request, Response& response) {
  if (answerScript(request, response)) return;
  const Handler* handler = nullptr;
  auto found = mRoutes.find({request.method, request.path});
  bool pathKnown = false;
  if (found != mRoutes.end()) handler = &found->second;
  if (!handler) {
    // Runs only after the exact lookup failed, to tell a path known under another method (405)
    // from an unknown one (404).
    for (const auto& [key, routed] : mRoutes) pathKnown = pathKnown || key.second == request.path;
    const PatternRoute* pattern = findPattern(request.method, request.path, &pathKnown);
    if (pattern) handler = &pattern->handler;
  }
  if (!handler) {
    response = pathKnown ? errorResponse(405, "method not allowed") : errorResponse(404, "not found");
    return;
  }
  try {
    (*handler)(request, response);
  } catch (const std::exception& error) {
    // Only the path's first segment: ranking paths carry a user id, which is never logged.
    const std::string head = request.path.substr(0, request.path.find('/', 1));
    engine::log(engine::LogPriority::Error, kTag, "handler of " + head + "/... failed: " + error.what());
    // Replaces the whole response, so nothing the handler filled in before it threw is sent.
    response = errorResponse(500, "internal error");
  }
}

}  // namespace service
