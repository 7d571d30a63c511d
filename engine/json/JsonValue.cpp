// picojson parsing with whole-text checks; picojson's own throws (non-finite numbers) become failures.
#include "engine/json/JsonValue.h"

#include <exception>

#include "engine/json/JsonText.h"
#include "engine/log/Log.h"

namespace engine {

bool parseJsonValue(const std::string& text, picojson::value& out, std::string* error) {
  std::string reason;
  bool parsed = false;
  try {
    picojson::default_parse_context context(&out, jsontext::kMaxDepth);
    parsed = jsontext::parseWhole(context, text, reason);
  } catch (const std::exception&) {
    // NOTE: picojson throws when a number overflows to infinity (e.g. 1e999).
    reason = "number out of range";
  }
  if (parsed) {
    picojson::set_last_error(std::string());
    if (error) error->clear();
    return true;
  }
  out = picojson::value();
  picojson::set_last_error(reason);
  if (error) *error = reason;
  log(LogPriority::Warn, "json", "malformed JSON: " + reason);
  return false;
}

}  // namespace engine
