// Strict UTF-8 decoding by the ranges of well-formed byte sequences (Unicode table 3-7).
#include "engine/base/Utf8Codec.h"

namespace engine::utf8 {

// Converts between UTF-8 bytes and code points, one at a time. Decoding picks the length and the
// allowed second byte from the lead byte, then adds six bits per following byte. The caller must
// pass a position inside the text. On failure the third result is the count of bytes to skip, at
// least 1, so a caller can move on.
Decoded decodeOne(std::string_view text, size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return {DecodeStatus::Ok, lead, 1};
  size_t length = 0;
  char32_t value = 0;
  unsigned char low = 0x80;  // allowed range of the second byte
  unsigned char high = 0xBF;
  // 0xC0 and 0xC1 are left out because they could only begin overlong forms.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no encoded surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
    if (lead == 0xF0) low = 0x90;   // no overlong forms
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return {DecodeStatus::Invalid, 0, 1};
  }
  for (size_t k = 1; k < length; ++k) {
    // The bytes so far are a valid start, so more input could still complete the character.
    if (at + k >= text.size()) return {DecodeStatus::Truncated, 0, k};
    const auto byte = static_cast<unsigned char>(text[at + k]);
    const unsigned char lo = k == 1 ? low : 0x80;
    const unsigned char hi = k == 1 ? high : 0xBF;
    // The offending byte is not counted: E2 82 41 gives 2, and decoding can resume at 41.
    if (byte < lo || byte > hi) return {DecodeStatus::Invalid, 0, k};
    // For E2 82 AC the value goes 0x2, 0x82, 0x20AC.
    value = (value << 6) | (byte & 0x3F);
  }
  return {DecodeStatus::Ok, value, length};
}

// Uses the shortest form that fits; above 0x10FFFF it returns false and leaves out unchanged.
bool appendCodePoint(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp <= 0x10FFFF) {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    return false;
  }
  return true;
}

}  // namespace engine::utf8
