// Base64 encoding and strict decoding.
#include "engine/net/Base64.h"

#include <array>
#include <cstdint>

namespace engine {
namespace {

// Converts between bytes and Base64 text, three bytes to four characters. The alphabet gives each
// 6-bit value its character, and the decode table is derived from it at compile time, so the two
// directions can't disagree.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Value of each byte in the alphabet, or -1.
constexpr std::array<int8_t, 256> makeDecodeTable() {
  std::array<int8_t, 256> table{};
  // Zero can't mark an invalid byte, because it is the value of "A".
  for (auto& entry : table) entry = -1;
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
  return table;
}

constexpr std::array<int8_t, 256> kDecode = makeDecodeTable();

}  // namespace

std::string base64Encode(const std::string& bytes) {
  std::string out;
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // "Man" packs into 0x4D616E, which splits into 19, 22, 5 and 46, or "TWFu".
    uint32_t group = (static_cast<uint8_t>(bytes[i]) << 16) | (static_cast<uint8_t>(bytes[i + 1]) << 8) |
                     static_cast<uint8_t>(bytes[i + 2]);
    out += kAlphabet[(group >> 18) & 63];
    out += kAlphabet[(group >> 12) & 63];
    out += kAlphabet[(group >> 6) & 63];
    out += kAlphabet[group & 63];
  }
  size_t rest = bytes.size() - i;
  if (rest == 0) return out;
  // One or two bytes remain, and the missing ones count as zero bits: "M" gives 19 and 16, then
  // padding, or "TQ==".
  uint32_t group = static_cast<uint8_t>(bytes[i]) << 16;
  if (rest == 2) group |= static_cast<uint8_t>(bytes[i + 1]) << 8;
  out += kAlphabet[(group >> 18) & 63];
  out += kAlphabet[(group >> 12) & 63];
  out += rest == 2 ? kAlphabet[(group >> 6) & 63] : '=';
  out += '=';
  return out;
}

std::optional<std::string> base64Decode(const std::string& text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    bool last = i + 4 == text.size();
    int padding = 0;
    uint32_t group = 0;
    for (size_t k = 0; k < 4; ++k) {
      unsigned char c = static_cast<unsigned char>(text[i + k]);
      // Padding may only close the last group, and only in its last one or two places.
      if (c == '=' && last && k >= 2) {
        ++padding;
        // Keeps the real bytes in their usual positions, so the extraction below works for padded
        // groups too.
        group <<= 6;
        continue;
      }
      // Refuses data after padding, as in "TQ=A"; an "=" placed too early fails because the table
      // holds -1 for it.
      if (padding > 0 || kDecode[c] < 0) return std::nullopt;
      group = (group << 6) | static_cast<uint32_t>(kDecode[c]);
    }
    out += static_cast<char>((group >> 16) & 0xFF);
    if (padding < 2) out += static_cast<char>((group >> 8) & 0xFF);
    if (padding < 1) out += static_cast<char>(group & 0xFF);
  }
  return out;
}

}  // namespace engine
