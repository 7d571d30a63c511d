// Request set-up checks and the one-shot reply delivery.
#include "engine/net/HttpRequest.h"

#include <algorithm>
#include <cmath>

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

// A header line must be one line with a non-empty name before its colon.
bool validHeaderLine(const std::string& line) {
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
  if (validHeaderLine(line)) {
    mHeaders.push_back(line);
    return;
  }
  // NOTE: only the name is logged; header values may be credentials.
  std::string name = line.substr(0, std::min(line.find_first_of(":\r\n"), size_t{40}));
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
