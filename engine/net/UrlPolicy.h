// Which URLs the HTTP client may send to, and how URLs appear in log lines.
#pragma once

#include <string>

namespace engine {

enum class UrlVerdict {
  Allowed,           // https anywhere, or plain http to a loopback host
  PlainNotLoopback,  // plain http to a host that is not loopback: never sent
  Unsupported,       // another scheme (file, ftp…)
  UserInfo,          // a user name or password inside the URL ("http://u:p@host/")
  Malformed,         // not a URL (a port over 65535, no host…)
};

/// Judges a URL as libcurl would send it: https with verification for every host; plain http only for
/// 127.0.0.0/8, ::1, localhost; never with a user name or password inside. The one transport policy:
/// the HTTP client asks it before every request, and the settings check asks it for every root.
UrlVerdict checkUrl(const std::string& url);

/// True for "localhost", an IPv4 address in 127.0.0.0/8 or the IPv6 loopback (brackets allowed).
bool isLoopbackHost(const std::string& host);

/// The URL as log lines show it: scheme, host, port and path, without credentials, query or fragment;
/// a path segment equal to a registered secret shows as "***".
std::string urlForLog(const std::string& url);

/// Registers a text that may fill a path segment (a user id) and must never reach a log line; an
/// empty text is ignored. Safe from any thread.
void addLogSecret(const std::string& secret);
/// Forgets every registered secret (tests, a fresh run).
void clearLogSecrets();

/// A short reason for a verdict other than Allowed.
const char* describeVerdict(UrlVerdict verdict);

}  // namespace engine
