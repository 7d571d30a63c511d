// Strict UTF-8 decoding: one code point at a time, refusing every malformed form.
#include "engine/ui/Utf8.h"

#include <cstdint>

namespace engine::utf8 {

namespace {

bool isContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// Length of the sequence starting at `at`, or 0 when it is malformed.
size_t sequenceLength(const std::string& text, size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  size_t length = 0;
  uint32_t value = 0;
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    value = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    value = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    value = lead & 0x07;
  } else {
    return 0;  // a continuation byte or 0xF8..0xFF as a lead
  }
  if (at + length > text.size()) return 0;
  for (size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[at + i]);
    if (!isContinuation(byte)) return 0;
    value = (value << 6) | (byte & 0x3F);
  }
  static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kSmallest[length]) return 0;           // overlong
  if (value >= 0xD800 && value <= 0xDFFF) return 0;  // surrogate
  if (value > 0x10FFFF) return 0;
  return length;
}

}  // namespace

std::optional<std::vector<std::string>> split(const std::string& text) {
  std::vector<std::string> points;
  for (size_t at = 0; at < text.size();) {
    size_t length = sequenceLength(text, at);
    if (length == 0) return std::nullopt;
    points.push_back(text.substr(at, length));
    at += length;
  }
  return points;
}

bool isValid(const std::string& text) {
  for (size_t at = 0; at < text.size();) {
    size_t length = sequenceLength(text, at);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

size_t length(const std::string& text) {
  size_t count = 0;
  for (size_t at = 0; at < text.size(); ++count) {
    size_t length = sequenceLength(text, at);
    at += length == 0 ? 1 : length;
  }
  return count;
}

std::string prefix(const std::string& text, size_t count) {
  size_t at = 0;
  for (size_t taken = 0; taken < count && at < text.size(); ++taken) {
    size_t length = sequenceLength(text, at);
    at += length == 0 ? 1 : length;
  }
  return text.substr(0, at);
}

std::string dropLast(const std::string& text) {
  size_t at = text.size();
  while (at > 0) {
    --at;
    if (!isContinuation(static_cast<unsigned char>(text[at]))) break;
  }
  return text.substr(0, at);
}

}  // namespace engine::utf8
