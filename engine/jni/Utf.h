// UTF-8 <-> UTF-16 conversions for texts that cross to the Java side, plus Java's "modified" UTF-8.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine::utf {

/// Standard UTF-8 to UTF-16 (surrogate pairs for characters outside the BMP). Each ill-formed
/// sequence (bad byte, overlong form, encoded surrogate, value above U+10FFFF, cut sequence)
/// becomes one U+FFFD; `invalid` (when given) receives how many were replaced.
std::u16string utf8ToUtf16(std::string_view utf8, size_t* invalid = nullptr);

/// UTF-16 to standard UTF-8. Each unpaired surrogate becomes U+FFFD; `invalid` counts them.
std::string utf16ToUtf8(std::u16string_view utf16, size_t* invalid = nullptr);

/// UTF-16 to the JVM's modified UTF-8: U+0000 as C0 80, every UTF-16 unit (surrogates
/// included, one by one) in its 1 to 3 byte form. Never holds a 0 byte or a 4-byte form.
std::string utf16ToModifiedUtf8(std::u16string_view utf16);

/// Modified UTF-8 back to UTF-16; nullopt for anything the JVM would reject (4-byte forms,
/// bad or cut sequences, a raw 0 byte inside).
std::optional<std::u16string> modifiedUtf8ToUtf16(std::string_view bytes);

}  // namespace engine::utf
