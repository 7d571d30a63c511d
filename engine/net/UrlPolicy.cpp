// URL checks with libcurl's own URL parser, so the policy judges the URL exactly as it would be sent.
#include "engine/net/UrlPolicy.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <strings.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <set>

namespace engine {
namespace {

// Parses URLs with libcurl and derives two things from the parts: a verdict on whether a request
// may go out, and a shortened text for logs. checkUrl and urlForLog both start from parse, so a
// URL libcurl refuses becomes Malformed in one and a fixed placeholder in the other. UrlHandle
// owns the parser handle and frees it on every early return. The secret set is shared between
// threads and guarded by gSecretsMutex; a secret masks only text built after it was registered.
struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

UrlHandle parse(const std::string& url) {
  UrlHandle handle(curl_url());
  if (!handle) return nullptr;
  // With no flags set, libcurl neither guesses nor adds a scheme, so "example.com/a" is refused
  // here and ends up as Malformed.
  if (curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return nullptr;
  return handle;
}

// An absent part and a failed lookup both give an empty string; hasPart is for callers that must
// tell absent from empty. The text is copied because libcurl's buffer has to go back through
// curl_free.
std::string part(const UrlHandle& handle, CURLUPart which) {
  char* text = nullptr;
  if (curl_url_get(handle.get(), which, &text, 0) != CURLUE_OK || !text) return std::string();
  std::string value(text);
  curl_free(text);
  return value;
}

// Whether the URL has the part at all (an empty user name counts: "http://@host/").
bool hasPart(const UrlHandle& handle, CURLUPart which) {
  char* text = nullptr;
  const bool present = curl_url_get(handle.get(), which, &text, 0) == CURLUE_OK;
  curl_free(text);
  return present;
}

// Secrets are registered on the game thread and read wherever a request is logged.
std::mutex gSecretsMutex;
std::set<std::string> gSecrets;

std::string maskSecretSegments(const std::string& path) {
  std::lock_guard<std::mutex> lock(gSecretsMutex);
  if (gSecrets.empty()) return path;
  std::string out;
  size_t start = 0;
  while (true) {
    const size_t slash = path.find('/', start);
    const std::string segment =
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    out += gSecrets.count(segment) != 0 ? "***" : segment;
    // The last segment leaves here even when it is empty, which keeps the trailing slash of "/a/".
    if (slash == std::string::npos) return out;
    out += '/';
    start = slash + 1;
  }
}

}  // namespace

void addLogSecret(const std::string& secret) {
  // An absolute path begins with an empty segment, so an empty secret would put "***" before its
  // first slash.
  if (secret.empty()) return;
  std::lock_guard<std::mutex> lock(gSecretsMutex);
  gSecrets.insert(secret);
}

void clearLogSecrets() {
  std::lock_guard<std::mutex> lock(gSecretsMutex);
  gSecrets.clear();
}

bool isLoopbackHost(const std::string& rawHost) {
  std::string host = rawHost;
  // libcurl returns an IPv6 host in brackets, which inet_pton does not accept.
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  if (strcasecmp(host.c_str(), "localhost") == 0) return true;
  in_addr v4{};
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  if (inet_pton(AF_INET6, host.c_str(), &v6) == 1)
    return std::memcmp(&v6, &in6addr_loopback, sizeof(v6)) == 0;
  return false;
}

UrlVerdict checkUrl(const std::string& url) {
  UrlHandle handle = parse(url);
  if (!handle) return UrlVerdict::Malformed;
  std::string scheme = part(handle, CURLUPART_SCHEME);
  std::string host = part(handle, CURLUPART_HOST);
  if (host.empty()) return UrlVerdict::Malformed;
  const bool secure = strcasecmp(scheme.c_str(), "https") == 0;
  if (!secure && strcasecmp(scheme.c_str(), "http") != 0) return UrlVerdict::Unsupported;
  // NOTE: credentials belong in a header of the one request that needs them, never in a URL that is
  // composed, logged and passed around.
  if (hasPart(handle, CURLUPART_USER) || hasPart(handle, CURLUPART_PASSWORD)) return UrlVerdict::UserInfo;
  if (secure) return UrlVerdict::Allowed;
  return isLoopbackHost(host) ? UrlVerdict::Allowed : UrlVerdict::PlainNotLoopback;
}

std::string urlForLog(const std::string& url) {
  UrlHandle handle = parse(url);
  if (!handle) return "<malformed URL>";
  std::string text = part(handle, CURLUPART_SCHEME) + "://" + part(handle, CURLUPART_HOST);
  std::string port = part(handle, CURLUPART_PORT);
  if (!port.empty()) text += ":" + port;
  return text + maskSecretSegments(part(handle, CURLUPART_PATH));
}

const char* describeVerdict(UrlVerdict verdict) {
  switch (verdict) {
    case UrlVerdict::Allowed:
      return "allowed";
    case UrlVerdict::PlainNotLoopback:
      return "plain http is only allowed to loopback hosts";
    case UrlVerdict::Unsupported:
      return "only http and https are supported";
    case UrlVerdict::UserInfo:
      return "a URL must not carry a user name or password";
    case UrlVerdict::Malformed:
      return "malformed URL";
  }
  return "unknown";
}

}  // namespace engine
