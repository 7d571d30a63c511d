// Shared helpers of the resources tests.
#include "ResourcesTestSupport.h"

#include <png.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/Object.h"
#include "engine/resources/ContentScale.h"
#include "engine/resources/Files.h"
#include "engine/resources/FrameAtlas.h"
#include "engine/resources/TextureStore.h"

namespace engine::resources_test {

namespace {

// Turns raw samples into PNG bytes held in a string, and resets shared engine state around each
// test. packRows lays the samples out as PNG rows, makePng hands pointers to those rows to libpng,
// and libpng passes the finished bytes to appendBytes. The RGBA and solid-colour helpers only
// prepare samples and then take the same path. The fixture exists because the file lookup, atlas,
// texture store, release pool and content scale are shared by the process and would carry over
// from one test to the next.
void appendBytes(png_structp png, png_bytep data, size_t count) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), count);
}

// A null flush callback would make libpng fall back to its stdio one, which treats the io pointer,
// here a std::string, as a FILE.
void noFlush(png_structp) {}

// A palette pixel is a single index, so it counts as one channel. Any type not listed is treated
// as RGBA.
int channels(int colorType) {
  switch (colorType) {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_PALETTE:
      return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      return 2;
    case PNG_COLOR_TYPE_RGB:
      return 3;
    default:
      return 4;
  }
}

// Packs samples into PNG rows: sub-byte depths big-endian within a byte, 16-bit samples big-endian.
std::vector<std::vector<uint8_t>> packRows(const PngLayout& layout, int width, int height,
                                           const std::vector<uint16_t>& samples) {
  const int perPixel = channels(layout.colorType);
  std::vector<std::vector<uint8_t>> rows(height);
  for (int y = 0; y < height; ++y) {
    std::vector<uint8_t>& row = rows[y];
    const int perRow = width * perPixel;
    // Rounds up to whole bytes: 11 pixels at 4 bits are 44 bits, so 6 bytes. The zero fill matters
    // because the sub-byte branch below ORs its bits in.
    row.assign((perRow * layout.bitDepth + 7) / 8, 0);
    for (int i = 0; i < perRow; ++i) {
      const uint16_t value = samples[size_t(y) * perRow + i];
      if (layout.bitDepth == 16) {
        row[2 * i] = uint8_t(value >> 8);
        row[2 * i + 1] = uint8_t(value);
      } else if (layout.bitDepth == 8) {
        row[i] = uint8_t(value);
      } else {
        const int bit = i * layout.bitDepth;
        const int shift = 8 - layout.bitDepth - bit % 8;
        // The first sample takes the highest bits. At 2 bits, sample 1 starts at bit 2 and shifts
        // by 8 - 2 - 2 = 4, so the samples 0, 1, 2, 3 pack into 0x1B. The mask stops an oversized
        // value from spilling into its neighbours.
        row[bit / 8] |= uint8_t((value & ((1 << layout.bitDepth) - 1)) << shift);
      }
    }
  }
  return rows;
}

}  // namespace

std::string makePng(const PngLayout& layout, int width, int height, const std::vector<uint16_t>& samples) {
  std::string out;
  std::vector<std::vector<uint8_t>> rows = packRows(layout, width, height, samples);
  std::vector<png_bytep> pointers;
  // These point into rows, which must stay alive and unresized until the image is written.
  for (auto& row : rows) pointers.push_back(row.data());
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports a fatal error by jumping back to this point. The test is then marked as failed
  // but goes on, with an empty string as the picture.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    ADD_FAILURE() << "libpng could not write the test picture";
    return "";
  }
  png_set_write_fn(png, &out, appendBytes, noFlush);
  png_set_IHDR(png, info, width, height, layout.bitDepth, layout.colorType,
               layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette;
  // An incomplete triple at the end is ignored.
  for (size_t i = 0; i + 2 < layout.palette.size(); i += 3) {
    palette.push_back({layout.palette[i], layout.palette[i + 1], layout.palette[i + 2]});
  }
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), int(palette.size()));
  std::vector<png_byte> alphas;
  png_color_16 key{};
  if (!layout.transparency.empty()) {
    if (layout.colorType == PNG_COLOR_TYPE_PALETTE) {
      // The list may be shorter than the palette; entries without an alpha are opaque.
      for (uint16_t a : layout.transparency) alphas.push_back(png_byte(a));
      png_set_tRNS(png, info, alphas.data(), int(alphas.size()), nullptr);
    } else {
      // libpng reads gray for grey images and the three colour fields for RGB, so filling both
      // does no harm.
      key.gray = layout.transparency[0];
      if (layout.transparency.size() >= 3) {
        key.red = layout.transparency[0];
        key.green = layout.transparency[1];
        key.blue = layout.transparency[2];
      }
      png_set_tRNS(png, info, nullptr, 0, &key);
    }
  }
  // Writes the chunks set above, so the palette and transparency must be in place before this
  // call.
  png_write_info(png, info);
  // Runs the Adam7 passes itself from full-size rows, which is why packRows ignores interlacing.
  png_write_image(png, pointers.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::string makeRgbaPng(int width, int height, const std::vector<uint8_t>& rgba) {
  std::vector<uint16_t> samples(rgba.begin(), rgba.end());
  return makePng({PNG_COLOR_TYPE_RGBA, 8}, width, height, samples);
}

std::string makeSolidPng(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  std::vector<uint8_t> rgba;
  for (int i = 0; i < width * height; ++i) rgba.insert(rgba.end(), {r, g, b, a});
  return makeRgbaPng(width, height, rgba);
}

void ResourcesTest::SetUp() {
  Files& files = Files::instance();
  files.setAssetRoot(temp.path());
  // Cleared first, so a test starts from the asset root alone and adds the folders it needs.
  files.setSearchPaths({});
  files.setResolutionOrder({});
  files.setWritablePath(temp.file("writable"));
  setContentScale(1.0f);
  FrameAtlas::instance().removeAll();
  TextureStore::instance().removeAll();
  // Drained after the caches are emptied, so tests can compare live counts and pool sizes from a
  // clean start.
  ReleasePool::instance().drain();
}

void ResourcesTest::TearDown() {
  FrameAtlas::instance().removeAll();
  TextureStore::instance().removeAll();
  ReleasePool::instance().drain();
  // Some tests change the scale and leave it changed, so it is put back here.
  setContentScale(1.0f);
}

}  // namespace engine::resources_test
