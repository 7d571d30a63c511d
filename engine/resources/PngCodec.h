// PNG reading and writing over libpng, shared by Image.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine::png {

/// A decoded picture: RGBA8, rows top to bottom.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

/// Largest width or height accepted when decoding (larger files are refused, not allocated).
constexpr int kMaxSide = 16384;

/// Decodes PNG bytes of every colour type, bit depth and interlace to RGBA8; false with a message on failure.
bool decode(const std::string& bytes, Pixels& out, std::string& error);

/// Encodes RGBA8 pixels as PNG bytes, as RGBA or (alpha dropped) RGB; false with a message on failure.
bool encode(int width, int height, const std::vector<uint8_t>& rgba, bool withAlpha, std::string& out,
            std::string& error);

/// Encodes RGBA8 pixels as an 8-bit palette PNG (with a transparency chunk when some colour is not
/// opaque), which decodes to the same pixels at a quarter of the inflated size. False with an empty
/// out when the pixels hold more than 256 colours, or with a message on failure.
bool encodeIndexed(int width, int height, const std::vector<uint8_t>& rgba, std::string& out,
                   std::string& error);

}  // namespace engine::png
