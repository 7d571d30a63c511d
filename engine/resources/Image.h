// Decoded pictures as 8-bit RGBA pixels, read from and written to PNG files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Object.h"

namespace engine {

/// How an image is written: with its alpha channel or as opaque RGB.
enum class PngAlpha { Keep, Drop };

/// An RGBA8 picture, rows top to bottom, 4 bytes per pixel, alpha not premultiplied.
class Image : public Object {
 public:
  /// Decodes a PNG file (name resolved through Files); autoreleased, null with a log line on failure.
  static Image* decodeFile(const std::string& path);
  /// Decodes PNG bytes of any colour type, bit depth and interlace; autoreleased, null when malformed.
  static Image* decodeBytes(const std::string& bytes);
  /// An image over given pixels (width * height * 4 bytes); autoreleased, null when the sizes disagree.
  static Image* createWithPixels(int width, int height, std::vector<uint8_t> rgba);

  /// True when the file decodes as a picture; keeps nothing.
  static bool isUsableImage(const std::string& path);

  int width() const { return mWidth; }
  int height() const { return mHeight; }
  const std::vector<uint8_t>& rgba() const { return mRgba; }
  /// Writable pixels, for renderers drawing into the image; taking them gives the image a new stamp.
  std::vector<uint8_t>& pixels() {
    mStamp = nextStamp();
    return mRgba;
  }
  /// Differs between images and changes whenever the pixels are taken for writing, so what was drawn
  /// from them can be kept and recognised (never 0).
  uint64_t stamp() const { return mStamp; }

  /// The image as PNG bytes (RGBA, or RGB when alpha is dropped); "" on failure.
  std::string encodePng(PngAlpha alpha) const;
  /// The image as a palette PNG, which decodes faster; "" when it holds more than 256 colours.
  std::string encodePngIndexed() const;
  /// Writes the image as a PNG file atomically; false (old file untouched) on failure.
  bool savePng(const std::string& path, bool withAlpha) const;

 private:
  Image() = default;
  static uint64_t nextStamp();

  int mWidth = 0;
  int mHeight = 0;
  std::vector<uint8_t> mRgba;
  uint64_t mStamp = nextStamp();
};

}  // namespace engine
