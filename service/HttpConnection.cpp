// Socket reading and writing of one request/response exchange.
#include "service/HttpConnection.h"

#include <strings.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <optional>

#include "service/HttpParse.h"

namespace service {
namespace {

// Receives more bytes into `buffer`; false on close, error or receive time-out.
bool receiveMore(int fd, std::string& buffer) {
  // One call adds at most 16 KiB, so callers loop until they have what they need.
  char chunk[16 * 1024];
  for (;;) {
    ssize_t got = ::recv(fd, chunk, sizeof(chunk), 0);
    if (got > 0) {
      buffer.append(chunk, static_cast<size_t>(got));
      return true;
    }
    // A signal interrupted the wait before data came; that is no failure, so receive again.
    if (got < 0 && errno == EINTR) continue;
    return false;
  }
}

// Loops because a send may take only part of the data: of 1000 bytes, 600 may go first, then the
// pointer advances and 400 remain.
bool sendAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    // MSG_NOSIGNAL turns a write to a closed peer into an error return; otherwise SIGPIPE could
    // end the process.
    ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    data += sent;
    size -= static_cast<size_t>(sent);
  }
  return true;
}

bool equalsNoCase(const std::string& a, const char* b) {
  return strcasecmp(a.c_str(), b) == 0;
}

bool startsWithNoCase(const std::string& text, const char* prefix) {
  return strncasecmp(text.c_str(), prefix, std::char_traits<char>::length(prefix)) == 0;
}

// The declared body length: 0 when absent, nullopt when malformed or contradictory.
std::optional<size_t> contentLength(const Fields& headers) {
  // Stays empty until a header is seen, which tells "absent" apart from a declared 0.
  std::optional<size_t> length;
  for (const Field& field : headers) {
    if (!equalsNoCase(field.name, "Content-Length")) continue;
    size_t value = 0;
    const char* end = field.value.data() + field.value.size();
    auto [ptr, ec] = std::from_chars(field.value.data(), end, value);
    // The whole value must be digits: "12x" stops before the end, and a number too big for size_t
    // sets an error code.
    if (ec != std::errc() || ptr != end || field.value.empty()) return std::nullopt;
    // Repeated headers are accepted when they agree, so 5 and 5 give 5, while 5 and 6 are refused.
    if (length && *length != value) return std::nullopt;
    length = value;
  }
  return length.value_or(0);
}

ReadResult fail(ReadOutcome outcome) {
  ReadResult result;
  result.outcome = outcome;
  return result;
}

}  // namespace

// Works in order: collect bytes up to the empty line, parse the head, settle the body length, then
// read the body. The limits are checked before body bytes are awaited, so an oversized declaration
// costs no memory.
ReadResult readRequest(int fd, size_t maxHeadBytes, size_t maxBodyBytes) {
  std::string buffer;
  size_t headEnd = std::string::npos;
  while ((headEnd = buffer.find("\r\n\r\n")) == std::string::npos) {
    if (buffer.size() > maxHeadBytes) return fail(ReadOutcome::TooLarge);
    // A peer that leaves before sending a byte is a plain close; one that stops in the middle of
    // the head sent a broken request.
    if (!receiveMore(fd, buffer)) return fail(buffer.empty() ? ReadOutcome::Closed : ReadOutcome::Malformed);
    // Every method starts with a letter; anything else (a TLS hello, for one) is refused at once.
    if (!std::isalpha(static_cast<unsigned char>(buffer[0]))) return fail(ReadOutcome::Malformed);
  }
  // The loop checks the size only while the empty line is missing, and the last chunk may carry
  // the head past the limit.
  if (headEnd > maxHeadBytes) return fail(ReadOutcome::TooLarge);
  auto head = parseRequestHead(std::string_view(buffer).substr(0, headEnd));
  if (!head) return fail(ReadOutcome::Malformed);

  ReadResult result;
  Request& request = result.request;
  request.method = head->method;
  request.headers = std::move(head->headers);
  splitTarget(head->target, request);
  // Only Content-Length bodies are read here, so another framing would leave the body's end
  // unknown.
  if (request.header("Transfer-Encoding")) return fail(ReadOutcome::Unsupported);
  auto length = contentLength(request.headers);
  if (!length) return fail(ReadOutcome::Malformed);
  if (*length > maxBodyBytes) return fail(ReadOutcome::TooLarge);

  const std::string* expect = request.header("Expect");
  // Such a client may hold its body back until it gets the interim answer, so this must go out
  // before the body is read.
  if (expect && equalsNoCase(*expect, "100-continue") && *length > 0) {
    static const char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";
    if (!sendAll(fd, kContinue, sizeof(kContinue) - 1)) return fail(ReadOutcome::Closed);
  }
  // The receive that completed the head may already hold the start of the body; 4 skips the empty
  // line's "\r\n\r\n".
  request.body = buffer.substr(headEnd + 4);
  while (request.body.size() < *length) {
    if (!receiveMore(fd, request.body)) return fail(ReadOutcome::Closed);
  }
  // Drops bytes received beyond the declared length.
  request.body.resize(*length);
  const std::string* type = request.header("Content-Type");
  if (type && startsWithNoCase(*type, "application/x-www-form-urlencoded")) {
    request.form = parseUrlEncoded(request.body);
  }
  result.outcome = ReadOutcome::Complete;
  return result;
}

bool writeResponse(int fd, const Response& response) {
  std::string head =
      "HTTP/1.1 " + std::to_string(response.status) + " " + reasonPhrase(response.status) + "\r\n";
  head += "Content-Type: " + response.contentType + "\r\n";
  head += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
  head += "Connection: close\r\n";
  for (const Field& field : response.headers) head += field.name + ": " + field.value + "\r\n";
  head += "\r\n";
  if (!sendAll(fd, head.data(), head.size())) return false;
  // The header above announces the full size even when fewer bytes go out: a 100-byte body with
  // sendOnly 40 announces 100 and sends 40.
  size_t bodyBytes =
      response.sendOnly ? std::min(*response.sendOnly, response.body.size()) : response.body.size();
  return sendAll(fd, response.body.data(), bodyBytes);
}

void drainInput(int fd, size_t limit) {
  char chunk[16 * 1024];
  size_t dropped = 0;
  // The limit is tested between reads, so the total may pass it by less than one chunk.
  while (dropped < limit) {
    ssize_t got = ::recv(fd, chunk, sizeof(chunk), 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return;
    dropped += static_cast<size_t>(got);
  }
}

}  // namespace service
