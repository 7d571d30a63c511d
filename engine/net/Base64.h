// Base64 with the standard alphabet (RFC 4648), as used in HTTP Basic authorisation headers.
#pragma once

#include <optional>
#include <string>

namespace engine {

/// Encodes bytes with the standard alphabet, padded with "=", without line breaks.
std::string base64Encode(const std::string& bytes);

/// Decodes padded standard Base64; nullopt for any other character, bad length or misplaced padding.
std::optional<std::string> base64Decode(const std::string& text);

}  // namespace engine
