// Percent-encoding of form fields.
#include "engine/net/FormBody.h"

namespace engine {

// Builds form bodies by escaping each field and joining the pairs. Bytes that are not kept become
// "%" and two hex digits, one per half: "/" is 0x2F and gives "%2F". Spaces become "%20", not "+".
std::string urlEncode(const std::string& text, HexCase hexCase) {
  const char* hex = hexCase == HexCase::Upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string out;
  out.reserve(text.size() * 3);
  for (char c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    bool keep = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' ||
                u == '.' || u == '_' || u == '~';
    if (keep) {
      out += c;
      continue;
    }
    out += '%';
    out += hex[u >> 4];
    out += hex[u & 0x0F];
  }
  return out;
}

std::string formBody(const HttpFields& fields, HexCase hexCase, FormNames names) {
  std::string body;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) body += '&';
    // Names sent as given must not contain "&" or "=", which would change how the body splits into
    // pairs.
    body += names == FormNames::Encoded ? urlEncode(fields[i].name, hexCase) : fields[i].name;
    body += '=';
    body += urlEncode(fields[i].value, hexCase);
  }
  return body;
}

}  // namespace engine
