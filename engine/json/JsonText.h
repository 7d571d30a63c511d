// Internal to the JSON readers: runs picojson's parser over a whole text and describes failures.
#pragma once

#include <picojson.h>

#include <string>

namespace engine::jsontext {

/// Deepest nesting of arrays and objects accepted; deeper texts are refused as malformed.
constexpr size_t kMaxDepth = 100;

/// Error text naming the line and byte offset only, never the content (replies may carry secrets).
std::string describeError(int line, size_t offset, size_t length);

/// Parses exactly one value with the given picojson context; on failure fills `error` and answers false.
template <class Context>
bool parseWhole(Context& context, const std::string& text, std::string& error) {
  picojson::input<std::string::const_iterator> in(text.begin(), text.end());
  bool parsed = picojson::_parse(context, in);
  if (parsed) in.skip_ws();
  auto pos = in.cur();
  if (parsed && pos == text.end()) return true;
  error = describeError(in.line(), static_cast<size_t>(pos - text.begin()), text.size());
  return false;
}

}  // namespace engine::jsontext
