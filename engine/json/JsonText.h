// Internal to the JSON readers: runs picojson's parser over a whole text, catches what it throws and
// reports failures, so both readers (picojson values and the node tree) fail in one way.
#pragma once

#include <picojson.h>

#include <stdexcept>
#include <string>

namespace engine::jsontext {

/// Deepest nesting of arrays and objects accepted; deeper texts are refused as malformed.
constexpr size_t kMaxDepth = 100;

/// Error text naming the line and byte offset only, never the content (replies may carry secrets).
std::string describeError(int line, size_t offset, size_t length);

/// Parses exactly one value with the given picojson context; on failure fills `reason` and answers
/// false. Whatever the parser throws is caught here and answered as a failure.
/// NOTE: picojson throws std::overflow_error when a number overflows the double range (1e999).
template <class Context>
bool parseWhole(Context& context, const std::string& text, std::string& reason) {
  try {
    picojson::input<std::string::const_iterator> in(text.begin(), text.end());
    bool parsed = picojson::_parse(context, in);
    if (parsed) in.skip_ws();
    auto pos = in.cur();
    if (parsed && pos == text.end()) return true;
    reason = describeError(in.line(), static_cast<size_t>(pos - text.begin()), text.size());
  } catch (const std::overflow_error&) {
    reason = "number out of range";
  } catch (...) {
    reason = "the parser failed";
  }
  return false;
}

/// The one log line of a refused text: what was read and why, never its content.
void logFailure(const std::string& what, const std::string& reason);

}  // namespace engine::jsontext
