// The one list type of HTTP name/value pairs: form fields, query parameters and headers.
// NOTE: header-only, so the local service uses it without linking the HTTP client.
#pragma once

#include <string>
#include <vector>

namespace engine {

/// One name/value pair, as sent or as it arrived.
struct HttpField {
  std::string name;
  std::string value;
  bool operator==(const HttpField&) const = default;
};

/// Pairs in the order they are sent or arrived; a name may repeat.
using HttpFields = std::vector<HttpField>;

}  // namespace engine
