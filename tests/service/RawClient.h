// A bare socket client for the service tests: sends bytes exactly as written and reads the whole answer.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace rawclient {

/// A connected loopback socket (closed on destruction); receives give up after 10 s of silence.
class Connection {
 public:
  explicit Connection(int port) {
    mFd = ::socket(AF_INET, SOCK_STREAM, 0);
    timeval timeout{};
    timeout.tv_sec = 10;
    ::setsockopt(mFd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(mFd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
      ::close(mFd);
      mFd = -1;
    }
  }
  ~Connection() {
    if (mFd >= 0) ::close(mFd);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  bool connected() const { return mFd >= 0; }
  bool send(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t sent = ::send(mFd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
      if (sent <= 0) return false;
      done += static_cast<size_t>(sent);
    }
    return true;
  }
  /// Reads until the text contains `marker` (or the peer closes); an empty marker reads to the close.
  std::string readUntil(const std::string& marker) {
    std::string text;
    char buffer[4096];
    while (marker.empty() || text.find(marker) == std::string::npos) {
      ssize_t got = ::recv(mFd, buffer, sizeof(buffer), 0);
      if (got <= 0) break;
      text.append(buffer, static_cast<size_t>(got));
    }
    return text;
  }
  /// Reads until the peer closes.
  std::string readAll() { return readUntil(std::string()); }

 private:
  int mFd = -1;
};

/// A parsed answer: status code, head text and body.
struct Answer {
  int status = 0;
  std::string head;
  std::string body;
};

inline Answer parseAnswer(const std::string& text) {
  Answer answer;
  size_t end = text.find("\r\n\r\n");
  answer.head = text.substr(0, end);
  answer.body = end == std::string::npos ? std::string() : text.substr(end + 4);
  if (text.rfind("HTTP/1.1 ", 0) == 0 && text.size() >= 12) answer.status = std::stoi(text.substr(9, 3));
  return answer;
}

/// Sends one request as written and reads the answer to the end.
inline Answer exchange(int port, const std::string& request) {
  Connection connection(port);
  if (!connection.connected() || !connection.send(request)) return Answer{};
  return parseAnswer(connection.readAll());
}

}  // namespace rawclient
