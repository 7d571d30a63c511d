// Shared helpers of the resources tests: temporary folders, log capture, PNG files made with libpng.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "support/FileRootsGuard.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace engine::resources_test {

using testsupport::LogCapture;
using testsupport::TempFolder;

/// Reads a whole file; "" when missing.
inline std::string readFile(const std::string& path) {
  return testsupport::readBytes(path);
}

/// How a test PNG is laid out: libpng colour type, bit depth, interlace, and raw samples per pixel.
struct PngLayout {
  int colorType = 0;
  int bitDepth = 8;
  bool interlaced = false;
  /// Palette entries as RGB triples (palette images only).
  std::vector<uint8_t> palette = {};
  /// tRNS: alpha per palette entry, or one grey/RGB sample value (16-bit wide) for the key colour.
  std::vector<uint16_t> transparency = {};
};

/// PNG bytes of a width x height image whose samples are given row by row, each sample as a 16-bit value
/// (only the low bitDepth bits are used).
std::string makePng(const PngLayout& layout, int width, int height, const std::vector<uint16_t>& samples);

/// A plain 8-bit RGBA PNG of given pixels.
std::string makeRgbaPng(int width, int height, const std::vector<uint8_t>& rgba);

/// A width x height RGBA PNG filled with one colour.
std::string makeSolidPng(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);

/// Restores the file-lookup, content-scale and cache state at the end of a test.
class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  TempFolder temp;
  testsupport::FileRootsGuard fileRoots;
};

}  // namespace engine::resources_test
