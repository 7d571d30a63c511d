// Pictures that tests write for a person to look at, and reading them back point by point.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/base/Color.h"
#include "engine/resources/Image.h"

namespace engine::testsupport {

/// Where the pictures are kept: $SOLITAIRE_TEST_OUTPUT when set, else "screenshots" beside the test
/// program (created on first use).
inline std::filesystem::path screenshotFolder() {
  std::filesystem::path folder;
  std::error_code error;
  if (const char* out = std::getenv("SOLITAIRE_TEST_OUTPUT"); out != nullptr && *out != '\0') {
    folder = out;
  } else {
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    folder = error ? std::filesystem::temp_directory_path() / "screenshots"
                   : program.parent_path() / "screenshots";
  }
  std::filesystem::create_directories(folder, error);
  return folder;
}

/// The pixel under a point of a picture drawn at `pixelsPerPoint` (origin bottom left, y up).
inline Color4B pixelAt(const Image& image, float x, float y, float pixelsPerPoint = 2) {
  const int px = static_cast<int>(x * pixelsPerPoint);
  const int py = image.height() - 1 - static_cast<int>(y * pixelsPerPoint);
  const uint8_t* p = &image.rgba()[static_cast<size_t>((py * image.width() + px) * 4)];
  return Color4B(p[0], p[1], p[2], p[3]);
}

}  // namespace engine::testsupport
