// The one reader of stored or outside JSON text into picojson values (settings, layout files, replies).
#pragma once

#include <picojson.h>

#include <string>

namespace engine {

/// What the top value of a document must be.
enum class JsonTop { Any, Object };

/// Parses exactly one JSON value. Syntax errors, trailing text, nesting deeper than 100, numbers out
/// of the double range (1e999), a top value of the wrong type and anything the parser throws are all
/// failures: `out` is then null, `error` (when given) and picojson's last-error text hold the reason
/// (line and offset, never content), and a log line names `what` ("settings file x.json").
bool parseJsonValue(const std::string& text, picojson::value& out, const std::string& what,
                    JsonTop top = JsonTop::Any, std::string* error = nullptr);

}  // namespace engine
