// Listening, accepting and connection threads of the local HTTP server.
#include "service/HttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>

#include "engine/log/Log.h"
#include "service/HttpConnection.h"

namespace service {
namespace {

constexpr const char* kTag = "service";

Response errorResponse(int status, const char* text) {
  Response response;
  response.status = status;
  response.body = std::string("{\"error\":\"") + text + "\",\"ret\":1}";
  return response;
}

int openListener(int port, int& boundPort) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof(address);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(fd, 64) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    ::close(fd);
    return -1;
  }
  boundPort = ntohs(address.sin_port);
  return fd;
}

void setSocketTimeouts(int fd) {
  timeval timeout{};
  timeout.tv_sec = 10;
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
}

}  // namespace

HttpServer::HttpServer() = default;

HttpServer::~HttpServer() {
  stop();
}

void HttpServer::route(const std::string& method, const std::string& path, Handler handler) {
  if (mRunning) {
    engine::log(engine::LogPriority::Error, kTag, "route added after start ignored: " + method + " " + path);
    return;
  }
  mRoutes[{method, path}] = std::move(handler);
}

int HttpServer::start(int port) {
  if (mRunning) return mPort;
  if (port < 0 || port > 65535) {
    engine::log(engine::LogPriority::Error, kTag, "port out of range: " + std::to_string(port));
    return 0;
  }
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return 0;
  mListenFd = openListener(port, mPort);
  if (mListenFd < 0) {
    engine::logf(engine::LogPriority::Error, kTag, "cannot listen on 127.0.0.1:%d: %s", port,
                 std::strerror(errno));
    ::close(fds[0]);
    ::close(fds[1]);
    mPort = 0;
    return 0;
  }
  mWakeRead = fds[0];
  mWakeWrite = fds[1];
  mStopping = false;
  mRunning = true;
  mAcceptThread = std::thread([this] { acceptLoop(); });
  return mPort;
}

void HttpServer::stop() {
  if (!mRunning) return;
  {
    std::lock_guard<std::mutex> lock(mMutex);
    mStopping = true;
  }
  mStopSignal.notify_all();
  char byte = 1;
  (void)!::write(mWakeWrite, &byte, 1);
  mAcceptThread.join();
  std::list<std::unique_ptr<Connection>> connections;
  {
    std::lock_guard<std::mutex> lock(mMutex);
    for (auto& connection : mConnections) ::shutdown(connection->fd, SHUT_RDWR);
    connections.swap(mConnections);
  }
  for (auto& connection : connections) {
    connection->thread.join();
    ::close(connection->fd);
  }
  closeSockets();
  mRunning = false;
}

bool HttpServer::waitUnlessStopped(std::chrono::milliseconds duration) {
  std::unique_lock<std::mutex> lock(mMutex);
  return !mStopSignal.wait_for(lock, duration, [this] { return mStopping; });
}

void HttpServer::acceptLoop() {
  for (;;) {
    pollfd watched[2] = {{mListenFd, POLLIN, 0}, {mWakeRead, POLLIN, 0}};
    int ready = ::poll(watched, 2, 1000);
    joinFinishedConnections();
    if (ready < 0 && errno != EINTR) break;
    if (watched[1].revents != 0) break;
    if (ready <= 0 || (watched[0].revents & POLLIN) == 0) continue;
    int fd = ::accept4(mListenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    setSocketTimeouts(fd);
    std::lock_guard<std::mutex> lock(mMutex);
    if (mConnections.size() >= kMaxConnections) {
      writeResponse(fd, errorResponse(503, "too many connections"));
      ::close(fd);
      continue;
    }
    auto connection = std::make_unique<Connection>();
    connection->fd = fd;
    Connection* raw = connection.get();
    mConnections.push_back(std::move(connection));
    raw->thread = std::thread([this, raw] { serveConnection(raw); });
  }
}

void HttpServer::serveConnection(Connection* connection) {
  ReadResult read = readRequest(connection->fd, kMaxHeadBytes, kMaxBodyBytes);
  Response response;
  switch (read.outcome) {
    case ReadOutcome::Complete:
      dispatch(read.request, response);
      break;
    case ReadOutcome::Closed:
      connection->done = true;
      return;
    case ReadOutcome::Malformed:
      response = errorResponse(400, "malformed request");
      break;
    case ReadOutcome::TooLarge:
      response = errorResponse(413, "request too large");
      break;
    case ReadOutcome::Unsupported:
      response = errorResponse(501, "transfer encoding not supported");
      break;
  }
  writeResponse(connection->fd, response);
  ::shutdown(connection->fd, SHUT_WR);
  drainInput(connection->fd, kMaxHeadBytes + kMaxBodyBytes);
  connection->done = true;
}

void HttpServer::dispatch(const Request& request, Response& response) const {
  auto found = mRoutes.find({request.method, request.path});
  if (found == mRoutes.end()) {
    bool pathKnown = false;
    for (const auto& [key, handler] : mRoutes) pathKnown = pathKnown || key.second == request.path;
    response = pathKnown ? errorResponse(405, "method not allowed") : errorResponse(404, "not found");
    return;
  }
  try {
    found->second(request, response);
  } catch (const std::exception& error) {
    engine::log(engine::LogPriority::Error, kTag, "handler of " + request.path + " failed: " + error.what());
    response = errorResponse(500, "internal error");
  }
}

void HttpServer::joinFinishedConnections() {
  std::list<std::unique_ptr<Connection>> finished;
  {
    std::lock_guard<std::mutex> lock(mMutex);
    for (auto it = mConnections.begin(); it != mConnections.end();) {
      auto next = std::next(it);
      if ((*it)->done) finished.splice(finished.end(), mConnections, it);
      it = next;
    }
  }
  for (auto& connection : finished) {
    connection->thread.join();
    ::close(connection->fd);
  }
}

void HttpServer::closeSockets() {
  for (int* fd : {&mListenFd, &mWakeRead, &mWakeWrite}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
}

}  // namespace service
