// Image: decoding PNG files into RGBA8 pixels and writing them back.
#include "engine/resources/Image.h"

#include <atomic>

#include "engine/log/Log.h"
#include "engine/resources/Files.h"
#include "engine/resources/PngCodec.h"

namespace engine {
namespace {

// Turns PNG bytes into autoreleased images and back, leaving the format itself to the png codec.
// Loading goes from decodeFile() or decodeBytes() through imageFromBytes() to createWithPixels(),
// the one place that builds an Image and checks its size. Saving goes from savePng() through
// encodePng() to Files::writeAll(). The usability check decodes in the same way but drops the
// pixels.
constexpr const char* kTag = "Image";

// An autoreleased image of the decoded bytes, or null with the reason in error.
Image* imageFromBytes(const std::string& bytes, std::string& error) {
  png::Pixels pixels;
  if (!png::decode(bytes, pixels, error)) return nullptr;
  return Image::createWithPixels(pixels.width, pixels.height, std::move(pixels.rgba));
}

}  // namespace

uint64_t Image::nextStamp() {
  // Images may be made on loader threads too.
  static std::atomic<uint64_t> last{0};
  // fetch_add() returns the value before the addition, so the first stamp is 1. Stamps need only
  // be distinct and order no other memory, so relaxed is enough.
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

Image* Image::createWithPixels(int width, int height, std::vector<uint8_t> rgba) {
  // The sides are tested first because a negative int would become a huge size_t. The product is
  // taken in size_t, as 30000 * 30000 * 4 does not fit an int; a 2 x 3 image needs 24 bytes.
  if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) {
    logf(LogPriority::Error, kTag, "pixels do not match a %d x %d image", width, height);
    return nullptr;
  }
  auto* image = new Image();
  image->mWidth = width;
  image->mHeight = height;
  image->mRgba = std::move(rgba);
  // The release pool now owns this reference, so a caller that keeps the image must hold one of
  // its own.
  image->autorelease();
  return image;
}

Image* Image::decodeBytes(const std::string& bytes) {
  std::string error;
  Image* image = imageFromBytes(bytes, error);
  if (!image) logf(LogPriority::Error, kTag, "cannot decode the picture: %s", error.c_str());
  return image;
}

Image* Image::decodeFile(const std::string& path) {
  const std::string full = Files::instance().fullPath(path);
  if (full.empty()) {
    logf(LogPriority::Error, kTag, "no picture file %s", path.c_str());
    return nullptr;
  }
  std::string error;
  Image* image = imageFromBytes(Files::instance().readAll(full), error);
  if (!image) logf(LogPriority::Error, kTag, "cannot decode %s: %s", full.c_str(), error.c_str());
  return image;
}

bool Image::isUsableImage(const std::string& path) {
  const std::string full = Files::instance().fullPath(path);
  if (full.empty()) return false;
  png::Pixels pixels;
  std::string error;
  if (png::decode(Files::instance().readAll(full), pixels, error)) return true;
  logf(LogPriority::Warn, kTag, "%s is not a usable picture: %s", full.c_str(), error.c_str());
  return false;
}

std::string Image::encodePng(PngAlpha alpha) const {
  std::string bytes;
  std::string error;
  bool withAlpha = true;
  switch (alpha) {
    case PngAlpha::Keep:
      withAlpha = true;
      break;
    case PngAlpha::Drop:
      withAlpha = false;
      break;
  }
  if (png::encode(mWidth, mHeight, mRgba, withAlpha, bytes, error)) return bytes;
  logf(LogPriority::Error, kTag, "cannot encode a %d x %d picture: %s", mWidth, mHeight, error.c_str());
  return "";
}

std::string Image::encodePngIndexed() const {
  std::string bytes;
  std::string error;
  if (png::encodeIndexed(mWidth, mHeight, mRgba, bytes, error)) return bytes;
  // No log line, unlike encodePng(): too many colours is an ordinary outcome, and the empty result
  // tells the caller.
  return "";
}

bool Image::savePng(const std::string& path, bool withAlpha) const {
  const std::string bytes = encodePng(withAlpha ? PngAlpha::Keep : PngAlpha::Drop);
  // Stops a failed encode from replacing the existing file with an empty one.
  if (bytes.empty()) return false;
  return Files::instance().writeAll(path, bytes);
}

}  // namespace engine
