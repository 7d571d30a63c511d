// Request-head and url-encoding parsers of the local service.
#include "service/HttpParse.h"

#include <cctype>

namespace service {
namespace {

std::string_view trimSpaces(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// RFC 9110 token characters, for methods and header names.
bool isToken(std::string_view text) {
  // An empty method or header name is refused here, which also covers a header line starting with
  // a colon.
  if (text.empty()) return false;
  for (char c : text) {
    // The character functions are undefined for negative values, which a plain char above 127 may
    // be.
    unsigned char u = static_cast<unsigned char>(c);
    if (std::isalnum(u)) continue;
    if (std::string_view("!#$%&'*+-.^_`|~").find(c) == std::string_view::npos) return false;
  }
  return true;
}

// Gives 0 to 15, or -1 for a character that is no hex digit; urlDecode relies on the -1 to spot
// bad escapes.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Cuts at the first and the last space, so extra spaces end up in the target and are refused
// there: "GET /a b HTTP/1.1" yields the target "/a b".
bool parseRequestLine(std::string_view line, RequestHead& head) {
  size_t first = line.find(' ');
  size_t last = line.rfind(' ');
  // Equal positions mean a single space, so one of the three parts is missing.
  if (first == std::string_view::npos || first == last) return false;
  head.method = std::string(line.substr(0, first));
  head.target = std::string(line.substr(first + 1, last - first - 1));
  head.version = std::string(line.substr(last + 1));
  if (!isToken(head.method) || head.target.empty() || head.target.find(' ') != std::string::npos)
    return false;
  return head.version == "HTTP/1.1" || head.version == "HTTP/1.0";
}

bool parseHeaderLine(std::string_view line, Fields& headers) {
  // The first colon separates, so "Host: localhost:80" keeps "localhost:80" as its value.
  size_t colon = line.find(':');
  if (colon == std::string_view::npos) return false;
  std::string_view name = line.substr(0, colon);
  // NOTE: folded continuation lines (leading space) and spaces before the colon are refused, as RFC 9112
  // asks.
  if (!isToken(name)) return false;
  // Repeated names are kept as separate fields in arrival order.
  headers.push_back({std::string(name), std::string(trimSpaces(line.substr(colon + 1)))});
  return true;
}

}  // namespace

std::optional<RequestHead> parseRequestHead(std::string_view head) {
  RequestHead result;
  bool firstLine = true;
  while (!head.empty()) {
    size_t end = head.find("\r\n");
    std::string_view line = head.substr(0, end);
    // The last line has no line break after it, because the caller cuts the head before the empty
    // line.
    head = end == std::string_view::npos ? std::string_view() : head.substr(end + 2);
    if (line.find('\0') != std::string_view::npos || line.find('\n') != std::string_view::npos)
      return std::nullopt;
    if (firstLine) {
      if (!parseRequestLine(line, result)) return std::nullopt;
      firstLine = false;
      continue;
    }
    if (!parseHeaderLine(line, result.headers)) return std::nullopt;
  }
  // An empty head never reached the request line.
  if (firstLine) return std::nullopt;
  return result;
}

std::string urlDecode(std::string_view text, bool plusIsSpace) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+' && plusIsSpace) {
      out += ' ';
      continue;
    }
    // Both digits must exist: in "%41" the last index is 2, below the size of 3, while "%4" fails
    // the test and its characters are copied unchanged.
    if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
      // For "%41" this is 4 * 16 + 1 = 65, the letter "A".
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
    // Skips the gaps left by doubled or trailing separators, so "a=1&&b=2" gives two fields.
    if (part.empty()) continue;
    size_t eq = part.find('=');
    std::string_view name = part.substr(0, eq);
    // Only the first "=" separates: "a=b=c" has the name "a" and the value "b=c".
    std::string_view value = eq == std::string_view::npos ? std::string_view() : part.substr(eq + 1);
    // Decoding comes after splitting, so an escaped "&" or "=" stays part of its name or value.
    fields.push_back({urlDecode(name, true), urlDecode(value, true)});
  }
  return fields;
}

// The path is not percent-decoded, so it is compared with the routes exactly as sent. The query is
// kept raw as well, beside its decoded fields.
void splitTarget(std::string_view target, Request& request) {
  size_t mark = target.find('?');
  request.path = std::string(target.substr(0, mark));
  request.query = mark == std::string_view::npos ? std::string() : std::string(target.substr(mark + 1));
  request.queryFields = parseUrlEncoded(request.query);
}

}  // namespace service
