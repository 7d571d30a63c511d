// Parsing of request heads and url-encoded texts, kept apart from the sockets so it is testable from strings.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "service/HttpTypes.h"

namespace service {

struct RequestHead {
  std::string method;
  std::string target;
  std::string version;
  Fields headers;
};

/// Parses the request line and header lines (the text before the empty line); nullopt when malformed.
std::optional<RequestHead> parseRequestHead(std::string_view head);

/// Percent-decodes a text; "+" becomes a space when `plusIsSpace`. Bad escapes stay as they are.
std::string urlDecode(std::string_view text, bool plusIsSpace);

/// Splits "a=1&b=2" into decoded fields in order; a part without "=" is a field with an empty value.
Fields parseUrlEncoded(std::string_view text);

/// Fills path, query and query fields of a request from a request target.
void splitTarget(std::string_view target, Request& request);

}  // namespace service
