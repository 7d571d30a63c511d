// The local service's request reader, fed through a real socket as the server reads a connection:
// the request head, the Content-Length body, and the form and query fields.
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>

#include "FuzzSupport.h"
#include "service/HttpConnection.h"
#include "service/HttpParse.h"

namespace {

constexpr size_t kMaxHead = 2048;
constexpr size_t kMaxBody = 4096;
// Well below a socket buffer, so one write never waits for the reader.
constexpr size_t kMaxInput = 64 * 1024;

void checkComplete(const service::Request& request, const std::string& sent) {
  fuzz::require(!request.method.empty() && std::isalpha(static_cast<unsigned char>(request.method[0])),
                "a read request has a method");
  fuzz::require(request.body.size() <= kMaxBody, "a read body within its limit");
  fuzz::require(sent.find("\r\n\r\n") != std::string::npos, "a read request had a whole head");
  for (const service::Field& header : request.headers) {
    fuzz::require(!header.name.empty() && header.name.find(':') == std::string::npos, "header name");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  const std::string sent = fuzz::text(data, size);
  // The parsers on their own, as the handlers' tests use them.
  (void)service::parseRequestHead(sent);
  (void)service::parseUrlEncoded(sent);
  service::Request split;
  service::splitTarget(sent, split);
  fuzz::require(split.path.size() + (split.query.empty() ? 0 : split.query.size() + 1) <= sent.size(),
                "split target longer than the target");

  int ends[2];
  fuzz::require(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) == 0, "socketpair");
  // One write and a closed write side give the reader exactly these bytes and then the peer's close.
  fuzz::require(::write(ends[1], sent.data(), sent.size()) == static_cast<ssize_t>(sent.size()), "write");
  ::shutdown(ends[1], SHUT_WR);
  const service::ReadResult read = service::readRequest(ends[0], kMaxHead, kMaxBody);
  ::close(ends[0]);
  ::close(ends[1]);
  if (read.outcome == service::ReadOutcome::Complete) checkComplete(read.request, sent);
  return 0;
}
