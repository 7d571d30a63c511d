// The local HTTP/1.1 server on 127.0.0.1, on libmicrohttpd: one thread per connection, one request per
// connection, routes by exact method and path.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "service/HttpTypes.h"
#include "service/ScriptedReplies.h"

struct MHD_Daemon;
struct MHD_Connection;

namespace service {

class HttpServer {
 public:
  /// Largest request head and body accepted; larger requests get an error status (413 or 431).
  static constexpr size_t kMaxHeadBytes = 64 * 1024;
  static constexpr size_t kMaxBodyBytes = 32 * 1024 * 1024;
  /// Connections served at once; more are answered 503.
  static constexpr size_t kMaxConnections = 256;

  HttpServer();
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  /// Adds a handler for an exact method and path (no query); only before start().
  void route(const std::string& method, const std::string& path, Handler handler);
  /// Adds a handler for paths of one shape, where each "*" segment matches one whole segment (also an
  /// empty one): "/ranking/*/*/profile_edit/". Exact routes are tried first, then patterns in the order
  /// added; only before start().
  void routePattern(const std::string& method, const std::string& pattern, Handler handler);
  /// Binds 127.0.0.1:port (0 picks a free port) and starts serving; the bound port, or 0 on failure.
  int start(int port);
  /// Stops accepting, interrupts open connections and waiting handlers, joins every thread.
  void stop();
  bool isRunning() const { return mRunning.load(); }
  int port() const { return mPort; }

  /// For handlers that delay their answer: waits, and answers false early when the server stops.
  bool waitUnlessStopped(std::chrono::milliseconds duration);

  /// Replies a test scripted per path; a scripted path answers its script before its route.
  ScriptedReplies& scriptedReplies() { return mScripts; }

  /// The library's call-ins; public only so that the plain functions handed to it can reach them.
  struct Exchange;
  int onRequest(MHD_Connection* connection, const char* method, const char* uploadData, size_t* uploadSize,
                void** state);
  void onConnectionCount(int change) { mOpenConnections += change; }

 private:
  void dispatch(const Request& request, Response& response);
  bool answerScript(const Request& request, Response& response);

  struct PatternRoute {
    std::string method;
    std::vector<std::string> segments;
    Handler handler;
  };
  const PatternRoute* findPattern(const std::string& method, const std::string& path, bool* pathKnown) const;

  std::map<std::pair<std::string, std::string>, Handler> mRoutes;
  std::vector<PatternRoute> mPatterns;
  ScriptedReplies mScripts;
  std::atomic<bool> mRunning{false};
  std::atomic<int> mOpenConnections{0};
  int mPort = 0;
  MHD_Daemon* mDaemon = nullptr;

  std::mutex mMutex;
  std::condition_variable mStopSignal;
  bool mStopping = false;
};

}  // namespace service
