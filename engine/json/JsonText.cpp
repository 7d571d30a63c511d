// Failure descriptions and the failure log line shared by the JSON readers.
#include "engine/json/JsonText.h"

#include "engine/log/Log.h"

namespace engine::jsontext {

std::string describeError(int line, size_t offset, size_t length) {
  if (length == 0) return "empty text";
  return "syntax error at line " + std::to_string(line) + ", byte " + std::to_string(offset) + " of " +
         std::to_string(length);
}

void logFailure(const std::string& what, const std::string& reason) {
  log(LogPriority::Warn, "json", "malformed JSON in " + what + ": " + reason);
}

}  // namespace engine::jsontext
