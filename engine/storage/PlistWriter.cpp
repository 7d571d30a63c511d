// Property-list writing: values to a tab-indented XML document.
#include "engine/storage/Plist.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "engine/base/Utf8Codec.h"

namespace engine {
namespace {

void appendEscaped(std::string& out, const std::string& text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (byte < 0x20 && c != '\t' && c != '\n') {
      // NOTE: CR becomes a reference, so a reader's line-end handling keeps it (keys may carry others).
      out += "&#" + std::to_string(byte) + ";";
    } else {
      out += c;
    }
  }
}

// Whether text holds bytes that XML cannot carry in character data: control bytes other than tab, line
// feed and carriage return, or anything that is not UTF-8.
bool needsData(const std::string& text) {
  size_t i = 0;
  while (i < text.size()) {
    const utf8::Decoded decoded = utf8::decodeOne(text, i);
    if (decoded.status != utf8::DecodeStatus::Ok) return true;
    const char32_t code = decoded.codePoint;
    if (code < 0x20 && code != '\t' && code != '\n' && code != '\r') return true;
    i += decoded.length;
  }
  return false;
}

std::string base64(const std::string& bytes) {
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const uint32_t bits = (static_cast<unsigned char>(bytes[i]) << 16) |
                          (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                          static_cast<unsigned char>(bytes[i + 2]);
    out += kDigits[(bits >> 18) & 63];
    out += kDigits[(bits >> 12) & 63];
    out += kDigits[(bits >> 6) & 63];
    out += kDigits[bits & 63];
  }
  const size_t rest = bytes.size() - i;
  if (rest == 0) return out;
  uint32_t bits = static_cast<unsigned char>(bytes[i]) << 16;
  if (rest == 2) bits |= static_cast<unsigned char>(bytes[i + 1]) << 8;
  out += kDigits[(bits >> 18) & 63];
  out += kDigits[(bits >> 12) & 63];
  out += rest == 2 ? kDigits[(bits >> 6) & 63] : '=';
  out += '=';
  return out;
}

std::string realText(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "+infinity" : "-infinity";
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

class Writer {
 public:
  void value(const Var& v, int depth);
  std::string take() { return std::move(mOut); }

 private:
  void indent(int depth) { mOut.append(static_cast<size_t>(depth), '\t'); }
  void element(const char* name, const std::string& text, int depth);
  void list(const VarList& items, int depth);
  void map(const VarMap& entries, int depth);

  std::string mOut;
};

void Writer::element(const char* name, const std::string& text, int depth) {
  indent(depth);
  mOut += '<';
  mOut += name;
  mOut += '>';
  appendEscaped(mOut, text);
  mOut += "</";
  mOut += name;
  mOut += ">\n";
}

void Writer::list(const VarList& items, int depth) {
  indent(depth);
  if (items.empty()) {
    mOut += "<array/>\n";
    return;
  }
  mOut += "<array>\n";
  for (const Var& item : items) {
    // A list keeps its length, so a null element is written as the nearest empty value.
    if (item.isNull()) {
      element("string", "", depth + 1);
      continue;
    }
    value(item, depth + 1);
  }
  indent(depth);
  mOut += "</array>\n";
}

void Writer::map(const VarMap& entries, int depth) {
  indent(depth);
  if (entries.empty()) {
    mOut += "<dict/>\n";
    return;
  }
  mOut += "<dict>\n";
  for (const auto& [key, item] : entries) {
    // A lookup of an absent key answers null anyway, so a null entry is simply left out.
    if (item.isNull()) continue;
    element("key", key, depth + 1);
    value(item, depth + 1);
  }
  indent(depth);
  mOut += "</dict>\n";
}

void Writer::value(const Var& v, int depth) {
  switch (v.type()) {
    case Var::Type::Null:
      return;
    case Var::Type::Bool:
      indent(depth);
      mOut += v.asBool() ? "<true/>\n" : "<false/>\n";
      return;
    case Var::Type::Int:
      element("integer", v.asString(), depth);
      return;
    case Var::Type::Double:
      element("real", realText(v.asDouble()), depth);
      return;
    case Var::Type::String: {
      // NOTE: bytes XML cannot carry go out as <data>, which reads back as the same string.
      const std::string text = v.asString();
      if (needsData(text)) {
        element("data", base64(text), depth);
        return;
      }
      element("string", text, depth);
      return;
    }
    case Var::Type::List:
      list(v.asList(), depth);
      return;
    case Var::Type::Map:
      map(v.asMap(), depth);
      return;
  }
}

}  // namespace

std::string Plist::serialize(const Var& root) {
  Writer writer;
  writer.value(root, 0);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + writer.take() +
         "</plist>\n";
}

}  // namespace engine
