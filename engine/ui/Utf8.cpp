// Strict UTF-8 decoding: one code point at a time, refusing every malformed form.
#include "engine/ui/Utf8.h"

#include "engine/base/Utf8Codec.h"

namespace engine::utf8 {

namespace {

// Walks text by code point, with decodeOne deciding how long each sequence is. split and isValid
// give up at the first malformed sequence, while length and prefix count a bad byte as one
// character. dropLast works backwards and looks only for a byte that is not a continuation byte,
// so it relies on valid text.
bool isContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// Length of the sequence starting at `at`, or 0 when it is malformed.
size_t sequenceLength(const std::string& text, size_t at) {
  const Decoded decoded = decodeOne(text, at);
  return decoded.status == DecodeStatus::Ok ? decoded.length : 0;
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
    // A malformed byte still moves on by one; adding 0 would loop forever.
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
    // In "añ" the last byte is a continuation and the one before it starts the sequence, so the
    // cut leaves "a".
    if (!isContinuation(static_cast<unsigned char>(text[at]))) break;
  }
  return text.substr(0, at);
}

}  // namespace engine::utf8
