// Percent-encoding of form fields.
#include "engine/net/FormBody.h"

namespace engine {

std::string urlEncode(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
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
    out += kHex[u >> 4];
    out += kHex[u & 0x0F];
  }
  return out;
}

std::string formBody(const FormFields& fields) {
  std::string body;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) body += '&';
    body += urlEncode(fields[i].first);
    body += '=';
    body += urlEncode(fields[i].second);
  }
  return body;
}

}  // namespace engine
