// picojson parsing with whole-text checks; picojson's own throws (non-finite numbers) become failures.
#include "engine/json/JsonValue.h"

#include "engine/json/JsonText.h"

namespace engine {

// Runs the whole-text parse under a nesting limit, then checks the top value's type, and sends
// either kind of failure down one path that informs the caller, picojson's last error and the log.
bool parseJsonValue(const std::string& text, picojson::value& out, const std::string& what, JsonTop top,
                    std::string* error) {
  std::string reason;
  picojson::default_parse_context context(&out, jsontext::kMaxDepth);
  bool parsed = jsontext::parseWhole(context, text, reason);
  if (parsed && top == JsonTop::Object && !out.is<picojson::object>()) {
    parsed = false;
    reason = "the top value is not an object";
  }
  if (parsed) {
    picojson::set_last_error(std::string());
    if (error) error->clear();
    return true;
  }
  // Drops whatever a failed parse, or a valid top value of the wrong type, has left in the
  // caller's value.
  out = picojson::value();
  picojson::set_last_error(reason);
  if (error) *error = reason;
  jsontext::logFailure(what, reason);
  return false;
}

}  // namespace engine
