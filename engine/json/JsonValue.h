// picojson values parsed with the same whole-text checks and failure reporting as the node tree.
#pragma once

#include <picojson.h>

#include <string>

namespace engine {

/// Parses exactly one JSON value. On failure `out` is null, `error` (when given) and picojson's
/// last-error text hold the reason (line and offset, never content), and a log line is written.
bool parseJsonValue(const std::string& text, picojson::value& out, std::string* error = nullptr);

}  // namespace engine
