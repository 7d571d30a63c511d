// Request set-up checks and the one-shot reply delivery.
#include "engine/net/HttpRequest.h"

#include <cmath>
#include <string_view>

#include "engine/log/Log.h"
#include "engine/net/HttpReply.h"

namespace engine {
namespace {

constexpr const char* kTag = "http";

bool validTimeout(double seconds, const char* which) {
  if (std::isfinite(seconds) && seconds > 0) return true;
  logf(LogPriority::Warn, kTag, "%s time-out must be positive; kept the previous one", which);
  return false;
}

// RFC 9110 token characters, the only ones a header name may have.
bool isTokenChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  if ((u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z')) return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// The name of a header line: the text before its first colon when that is a token (blanks before the
// colon aside); empty when the line has no such name. NOTE: without a colon there is no name, and
// every byte of the line may be a credential ("Authorization Basic …" lacking its colon).
std::string headerName(const std::string& line) {
  const size_t colon = line.find(':');
  if (colon == std::string::npos) return std::string();
  size_t end = colon;
  while (end > 0 && (line[end - 1] == ' ' || line[end - 1] == '\t')) --end;
  if (end == 0) return std::string();
  for (size_t i = 0; i < end; ++i) {
    if (!isTokenChar(line[i])) return std::string();
  }
  return line.substr(0, end);
}

// A header line is sent only as one line "Name: value" with a name free of blanks.
bool isWellFormedHeaderLine(const std::string& line) {
  if (line.find_first_of("\r\n", 0) != std::string::npos || line.find('\0') != std::string::npos)
    return false;
  size_t colon = line.find(':');
  return colon != std::string::npos && colon > 0 && line.find_first_of(" \t") > colon;
}

}  // namespace

HttpRequest* HttpRequest::create() {
  return createAutoreleased<HttpRequest>();
}

void HttpRequest::setHeaders(const std::vector<std::string>& lines) {
  mHeaders.clear();
  for (const std::string& line : lines) addHeader(line);
}

void HttpRequest::addHeader(const std::string& line) {
  if (isWellFormedHeaderLine(line)) {
    mHeaders.push_back(line);
    return;
  }
  // NOTE: only a proper name is logged; the rest of a line may be a credential.
  const std::string name = headerName(line);
  if (name.empty()) {
    log(LogPriority::Warn, kTag, "malformed header line dropped (no name)");
    return;
  }
  log(LogPriority::Warn, kTag, "malformed header line dropped (name \"" + name + "\")");
}

void HttpRequest::setConnectTimeout(double seconds) {
  if (validTimeout(seconds, "connect")) mConnectTimeout = seconds;
}

void HttpRequest::setReadTimeout(double seconds) {
  if (validTimeout(seconds, "read")) mReadTimeout = seconds;
}

void HttpRequest::deliver(const HttpReply& reply) {
  ReplyCallback callback = std::move(mCallback);
  mCallback = nullptr;
  Ref<Object> target = std::move(mTarget);
  mTarget = nullptr;
  if (callback) callback(*this, reply);
}

}  // namespace engine
