// UTF-8 text split into code points, with strict validation, for widgets that count characters.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine::utf8 {

/// The text's code points, each as its UTF-8 bytes; nullopt when the bytes are not valid UTF-8
/// (stray continuation bytes, truncated or overlong sequences, surrogates, values above U+10FFFF).
std::optional<std::vector<std::string>> split(const std::string& text);

/// Whether the bytes are valid UTF-8.
bool isValid(const std::string& text);

/// Number of code points of valid UTF-8 text (invalid text counts its bytes).
size_t length(const std::string& text);

/// The first `count` code points of valid UTF-8 text (never cut inside a sequence).
std::string prefix(const std::string& text, size_t count);

/// Valid UTF-8 text without its last code point ("" stays "").
std::string dropLast(const std::string& text);

}  // namespace engine::utf8
