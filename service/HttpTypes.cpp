// Field lookups and reason phrases for the local service's requests and responses.
#include "service/HttpTypes.h"

#include <strings.h>

namespace service {

// Returns the first match when a name occurs twice. The pointer leads into the given fields and
// becomes invalid when they change.
const Field* findField(const Fields& fields, std::string_view name, bool ignoreCase) {
  for (const Field& field : fields) {
    // Needed for the comparison without case, which looks at name.size() characters: without it
    // "Host" would match "Hostname".
    if (field.name.size() != name.size()) continue;
    bool same =
        ignoreCase ? strncasecmp(field.name.data(), name.data(), name.size()) == 0 : field.name == name;
    if (same) return &field;
  }
  return nullptr;
}

// Null means absent, while a header sent without a value gives a pointer to an empty text.
const std::string* Request::header(std::string_view name) const {
  const Field* field = findField(headers, name, true);
  return field ? &field->value : nullptr;
}

// Names are case-sensitive here, unlike header names. The default applies only when the field is
// absent: "a=" yields an empty text.
std::string Request::queryValue(std::string_view name, const std::string& defaultValue) const {
  const Field* field = findField(queryFields, name, false);
  return field ? field->value : defaultValue;
}

// The form is filled only for url-encoded bodies, so with other content types this gives the
// default.
std::string Request::formValue(std::string_view name, const std::string& defaultValue) const {
  const Field* field = findField(form, name, false);
  return field ? field->value : defaultValue;
}

const char* reasonPhrase(int status) {
  switch (status) {
    case 100:
      return "Continue";
    case 200:
      return "OK";
    case 201:
      return "Created";
    case 204:
      return "No Content";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 304:
      return "Not Modified";
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 408:
      return "Request Timeout";
    case 411:
      return "Length Required";
    case 413:
      return "Payload Too Large";
    case 429:
      return "Too Many Requests";
    case 500:
      return "Internal Server Error";
    case 501:
      return "Not Implemented";
    case 502:
      return "Bad Gateway";
    case 503:
      return "Service Unavailable";
    case 504:
      return "Gateway Timeout";
    default:
      // Keeps the status line complete for codes not listed, such as 431.
      return "Status";
  }
}

// Gives one segment more than there are slashes, and keeps empty ones: "/a/" becomes "", "a" and
// "", so "/a" and "/a/" stay different paths. An empty path gives one empty segment. Patterns and
// request paths are both split here, which keeps them comparable.
std::vector<std::string> pathSegments(const std::string& path) {
  std::vector<std::string> segments;
  size_t start = 0;
  for (;;) {
    size_t slash = path.find('/', start);
    segments.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) return segments;
    start = slash + 1;
  }
}

}  // namespace service
