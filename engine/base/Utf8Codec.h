// One UTF-8 code point at a time: the decoding and encoding under every text converter of the engine.
// Each caller keeps its own rule for broken input (a U+FFFD per sequence or per byte, refusal, counting).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::utf8 {

/// How the bytes at a position read as UTF-8.
enum class DecodeStatus {
  /// A well-formed sequence of one scalar value.
  Ok,
  /// The text ends inside a sequence that was well formed so far.
  Truncated,
  /// A byte that cannot start a sequence (a continuation byte, 0xC0, 0xC1, 0xF5 to 0xFF) or cannot go on
  /// with this one, which also refuses overlong forms, encoded surrogates and values above U+10FFFF.
  Invalid,
};

/// One decoded position.
struct Decoded {
  DecodeStatus status = DecodeStatus::Invalid;
  /// The scalar value when Ok; 0 otherwise.
  char32_t codePoint = 0;
  /// Bytes of the sequence when Ok; otherwise of the maximal ill-formed prefix (at least 1), so that
  /// one U+FFFD for each such prefix is the replacement Unicode recommends.
  size_t length = 1;
};

/// Decodes the code point that starts at text[at]; `at` must be inside the text.
Decoded decodeOne(std::string_view text, size_t at);

/// Appends the 1 to 4 byte form of a value up to U+10FFFF. A surrogate value gets its 3-byte form, as
/// the JVM's modified UTF-8 needs; callers that must not write one check first. A value above
/// U+10FFFF appends nothing and answers false.
bool appendCodePoint(std::string& out, char32_t codePoint);

}  // namespace engine::utf8
