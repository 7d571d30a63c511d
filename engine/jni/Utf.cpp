// UTF conversions: strict decoding with one replacement character per ill-formed sequence.
#include "engine/jni/Utf.h"

#include <cstdint>

#include "engine/base/Utf8Codec.h"

namespace engine::utf {
namespace {

// Converts text between UTF-8 and UTF-16 in two families. The standard pair joins and splits
// surrogates, replaces what is ill-formed and counts the replacements, so it yields a result for
// bad input too. The modified pair works unit by unit without pairing surrogates, and its decoder
// refuses bad input instead of repairing it. The functions share no mutable state.
constexpr char32_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// Reads one scalar value at text[i]; advances i past it, or past the maximal ill-formed prefix
// (at least one byte) answering nullopt.
std::optional<char32_t> decodeOne(std::string_view text, size_t& i) {
  const utf8::Decoded decoded = utf8::decodeOne(text, i);
  // The index moves on failure as well; without that the loop in utf8ToUtf16 would meet the same
  // bad bytes forever.
  i += decoded.length;
  if (decoded.status != utf8::DecodeStatus::Ok) return std::nullopt;
  return decoded.codePoint;
}

void appendUtf16(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
    return;
  }
  // U+1F600 less 0x10000 is 0xF600; its upper bits 0x3D give D83D and its low ten bits 0x200 give
  // DE00.
  cp -= 0x10000;
  out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
  out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
}

bool isHighSurrogate(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char16_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

std::u16string utf8ToUtf16(std::string_view utf8, size_t* invalid) {
  std::u16string out;
  // The byte count is enough room: a 4-byte character needs two units, and shorter forms or a
  // replacement need one.
  out.reserve(utf8.size());
  size_t bad = 0;
  size_t i = 0;
  while (i < utf8.size()) {
    std::optional<char32_t> cp = decodeOne(utf8, i);
    if (!cp) {
      ++bad;
      appendUtf16(out, kReplacement);
      continue;
    }
    appendUtf16(out, *cp);
  }
  if (invalid) *invalid = bad;
  return out;
}

std::string utf16ToUtf8(std::u16string_view utf16, size_t* invalid) {
  std::string out;
  out.reserve(utf16.size());
  size_t bad = 0;
  for (size_t i = 0; i < utf16.size(); ++i) {
    const char16_t unit = utf16[i];
    // The bounds test comes before the look at the next unit; a high surrogate at the very end
    // falls through to the replacement below.
    if (isHighSurrogate(unit) && i + 1 < utf16.size() && isLowSurrogate(utf16[i + 1])) {
      const char32_t cp = 0x10000 + ((static_cast<char32_t>(unit - 0xD800) << 10) | (utf16[i + 1] - 0xDC00));
      utf8::appendCodePoint(out, cp);
      // Skips the low surrogate just consumed; the loop's own increment passes the high one.
      ++i;
      continue;
    }
    if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
      ++bad;
      utf8::appendCodePoint(out, kReplacement);
      continue;
    }
    utf8::appendCodePoint(out, unit);
  }
  if (invalid) *invalid = bad;
  return out;
}

std::string utf16ToModifiedUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (char16_t unit : utf16) {
    if (unit == 0) {
      out.push_back(static_cast<char>(0xC0));
      out.push_back(static_cast<char>(0x80));
      continue;
    }
    utf8::appendCodePoint(out, unit);  // a surrogate unit takes its own 3-byte form
  }
  return out;
}

std::optional<std::u16string> modifiedUtf8ToUtf16(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  size_t i = 0;
  while (i < bytes.size()) {
    const unsigned char lead = static_cast<unsigned char>(bytes[i]);
    // U+0000 travels as C0 80 in this form, so a raw zero byte is refused.
    if (lead == 0) return std::nullopt;
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    }
    if ((lead & 0xE0) == 0xC0) {
      if (i + 1 >= bytes.size() || !isContinuation(static_cast<unsigned char>(bytes[i + 1])))
        return std::nullopt;
      // C3 A9 gives 0xC0 | 0x29 = 0xE9. The 0x3F mask also drops the sign bits of a negative char.
      const char16_t unit = static_cast<char16_t>(((lead & 0x1F) << 6) | (bytes[i + 1] & 0x3F));
      if (unit != 0 && unit < 0x80) return std::nullopt;  // overlong, apart from the C0 80 NUL
      out.push_back(unit);
      i += 2;
      continue;
    }
    if ((lead & 0xF0) == 0xE0) {
      if (i + 2 >= bytes.size() || !isContinuation(static_cast<unsigned char>(bytes[i + 1])) ||
          !isContinuation(static_cast<unsigned char>(bytes[i + 2]))) {
        return std::nullopt;
      }
      const char16_t unit =
          static_cast<char16_t>(((lead & 0x0F) << 12) | ((bytes[i + 1] & 0x3F) << 6) | (bytes[i + 2] & 0x3F));
      // Values below 0x800 have a shorter form, so E0 80 80 is refused. Surrogate values pass,
      // since here each half of a pair is encoded by itself.
      if (unit < 0x800) return std::nullopt;
      out.push_back(unit);
      i += 3;
      continue;
    }
    return std::nullopt;  // 4-byte forms and stray continuation bytes
  }
  return out;
}

}  // namespace engine::utf
