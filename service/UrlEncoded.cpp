// Url-encoded texts of the local service: percent-decoding, form and query fields.
#include "service/UrlEncoded.h"

namespace service {
namespace {

// Turns request targets and form bodies into decoded fields. A target is cut at its first "?", the
// query at each "&" and then at "=", and only the resulting pieces are decoded. That order
// matters: an escaped "%26" or "%3D" ends up inside a value instead of splitting it.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string urlDecode(std::string_view text, bool plusIsSpace) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+' && plusIsSpace) {
      out += ' ';
      continue;
    }
    // "%41" gives 4 * 16 + 1 = 65, the letter A; "%4" and "%zz" fall through and are copied.
    if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
      continue;
    }
    out += c;
  }
  return out;
}

Fields parseUrlEncoded(std::string_view text) {
  Fields fields;
  while (!text.empty()) {
    size_t amp = text.find('&');
    std::string_view part = text.substr(0, amp);
    text = amp == std::string_view::npos ? std::string_view() : text.substr(amp + 1);
    if (part.empty()) continue;
    // Only the first "=" separates, so "a=b=c" has the value "b=c".
    size_t eq = part.find('=');
    std::string_view name = part.substr(0, eq);
    std::string_view value = eq == std::string_view::npos ? std::string_view() : part.substr(eq + 1);
    fields.push_back({urlDecode(name, true), urlDecode(value, true)});
  }
  return fields;
}

void splitTarget(std::string_view target, Request& request) {
  size_t mark = target.find('?');
  // The path is kept as sent, with its escapes undecoded.
  request.path = std::string(target.substr(0, mark));
  request.query = mark == std::string_view::npos ? std::string() : std::string(target.substr(mark + 1));
  request.queryFields = parseUrlEncoded(request.query);
}

}  // namespace service
