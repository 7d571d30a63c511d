// A small HTTP/1.1 server bound to 127.0.0.1: one request per connection, one thread per connection.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "service/HttpTypes.h"

namespace service {

class HttpServer {
 public:
  /// Largest request head and body accepted; larger requests get 400 or 413.
  static constexpr size_t kMaxHeadBytes = 64 * 1024;
  static constexpr size_t kMaxBodyBytes = 32 * 1024 * 1024;
  /// Connections served at once; more are answered 503 at once.
  static constexpr size_t kMaxConnections = 128;

  HttpServer();
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  /// Adds a handler for an exact method and path (no query); only before start().
  void route(const std::string& method, const std::string& path, Handler handler);
  /// Binds 127.0.0.1:port (0 picks a free port) and starts serving; the bound port, or 0 on failure.
  int start(int port);
  /// Stops accepting, interrupts open connections and waiting handlers, joins every thread.
  void stop();
  bool isRunning() const { return mRunning.load(); }
  int port() const { return mPort; }

  /// For handlers that delay their answer: waits, and answers false early when the server stops.
  bool waitUnlessStopped(std::chrono::milliseconds duration);

 private:
  struct Connection {
    int fd = -1;
    std::thread thread;
    std::atomic<bool> done{false};
  };

  void acceptLoop();
  void serveConnection(Connection* connection);
  void dispatch(const Request& request, Response& response) const;
  void joinFinishedConnections();
  void closeSockets();

  std::map<std::pair<std::string, std::string>, Handler> mRoutes;
  std::atomic<bool> mRunning{false};
  int mPort = 0;
  int mListenFd = -1;
  int mWakeRead = -1;
  int mWakeWrite = -1;
  std::thread mAcceptThread;

  std::mutex mMutex;
  std::condition_variable mStopSignal;
  bool mStopping = false;
  std::list<std::unique_ptr<Connection>> mConnections;
};

}  // namespace service
