// Url-encoded texts of requests: the query of a target and form bodies, kept apart so they are
// testable (and fuzzed) from strings.
#pragma once

#include <string>
#include <string_view>

#include "service/HttpTypes.h"

namespace service {

/// Percent-decodes a text; "+" becomes a space when `plusIsSpace`. Bad escapes stay as they are.
std::string urlDecode(std::string_view text, bool plusIsSpace);

/// Splits "a=1&b=2" into decoded fields in order; a part without "=" is a field with an empty value.
Fields parseUrlEncoded(std::string_view text);

/// Fills path, query and query fields of a request from a request target.
void splitTarget(std::string_view target, Request& request);

}  // namespace service
