// Header lookup on replies.
#include "engine/net/HttpReply.h"

#include <strings.h>

namespace engine {

// Finds the first header line whose colon directly follows a case-insensitive match of the name
// and returns its value without surrounding blanks: "ETag:  x " gives "x", "ETag:" gives empty.
std::string HttpReply::header(const std::string& name) const {
  for (const std::string& line : headers) {
    size_t colon = line.find(':');
    if (colon != name.size() || strncasecmp(line.c_str(), name.c_str(), name.size()) != 0) continue;
    size_t start = line.find_first_not_of(" \t", colon + 1);
    if (start == std::string::npos) return std::string();
    size_t end = line.find_last_not_of(" \t");
    return line.substr(start, end - start + 1);
  }
  return std::string();
}

}  // namespace engine
