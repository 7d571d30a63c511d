// libpng glue. NOTE: libpng reports errors by longjmp, so the functions that call setjmp hold no
// C++ objects of their own; everything they fill lives in their callers' frames.
#include "engine/resources/PngCodec.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <unordered_map>

namespace engine::png {
namespace {

// Converts between PNG bytes in memory and RGBA8 pixels by giving libpng its own read, write and
// error callbacks. decode() checks the signature and runs readPixels(); encode() and
// encodeIndexed() share runWrite(), which makes and frees libpng's structs around the writer it is
// given. One CodecState per call carries the input position or output string, and the error text,
// between callbacks and caller. An error in a reader or writer goes through onError() back to its
// setjmp, which returns false so that the caller can free the structs and clear the output.
constexpr size_t kMaxPixels = size_t{1} << 25;  // 128 MiB of RGBA

// Serves as both libpng's error pointer and its io pointer, so it must outlive the structs made
// with it. The message sits in a fixed array, so storing it just before a longjmp allocates
// nothing.
struct CodecState {
  const unsigned char* data = nullptr;  // reading
  size_t size = 0;
  size_t pos = 0;
  std::string* out = nullptr;  // writing
  char error[256] = "";
};

void onError(png_structp png, png_const_charp message) {
  auto* state = static_cast<CodecState*>(png_get_error_ptr(png));
  std::snprintf(state->error, sizeof state->error, "%s", message);
  // libpng requires that an error handler does not return, hence the jump.
  png_longjmp(png, 1);
}

// Swallows warnings; with no handler given, libpng would print them to stderr.
void onWarning(png_structp, png_const_charp) {}

void onRead(png_structp png, png_bytep into, size_t count) {
  auto* state = static_cast<CodecState*>(png_get_io_ptr(png));
  // Subtracting avoids the overflow that pos + count could have, and pos never passes size. With
  // size 100 and pos 96, a request for 8 bytes exceeds the 4 left, and png_error() jumps away
  // before the copy.
  if (count > state->size - state->pos) png_error(png, "the data ends early");
  std::memcpy(into, state->data + state->pos, count);
  state->pos += count;
}

void onWrite(png_structp png, png_bytep data, size_t count) {
  auto* state = static_cast<CodecState*>(png_get_io_ptr(png));
  state->out->append(reinterpret_cast<const char*>(data), count);
}

// Does nothing because output goes to a string. It must still be passed, since libpng's default
// flush would take the io pointer for a FILE.
void onFlush(png_structp) {}

// Turns every colour type and depth into 8-bit RGBA.
void requestRgba8(png_structp png, png_infop info) {
  const int colorType = png_get_color_type(png, info);
  const int bitDepth = png_get_bit_depth(png, info);
  const bool hasTransparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  // Scales the values as well as widening them: a 1-bit white pixel becomes 255, not 1.
  if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (hasTransparency) png_set_tRNS_to_alpha(png);
  if (bitDepth == 16) png_set_scale_16(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  // Adds an opaque fourth byte only when neither the colour type nor a transparency chunk supplies
  // alpha, since either already makes the pixel four bytes.
  if ((colorType & PNG_COLOR_MASK_ALPHA) == 0 && !hasTransparency)
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  // Must follow all the requests above: it recomputes the row size that readPixels() checks next.
  png_read_update_info(png, info);
}

bool readPixels(png_structp png, png_infop info, CodecState& state, Pixels& out,
                std::vector<png_bytep>& rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, &state, onRead);
  // Set before the header is read, so libpng refuses an oversized side while parsing it.
  png_set_user_limits(png, kMaxSide, kMaxSide);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  // Limits the area as well as the sides, before any pixel memory is allocated. An area of 8192 *
  // 4096 is exactly 2^25 and passes this test; one more row of 8192 does not.
  if (size_t{width} * height > kMaxPixels) png_error(png, "the image is too large");
  requestRgba8(png, info);
  // Rows below are spaced width * 4 bytes apart, so a longer row would make libpng write past the
  // last one.
  if (png_get_rowbytes(png, info) != size_t{width} * 4)
    png_error(png, "unexpected row size after conversion");
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  out.rgba.assign(size_t{width} * height * 4, 0);
  rows.resize(height);
  // The pointers lead into out.rgba, which must not be resized until reading is done. At width 3,
  // row 2 starts at byte 24.
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = out.rgba.data() + size_t{y} * width * 4;
  png_read_image(png, rows.data());
  // Reads on to the closing chunk, so a file cut off after its pixels fails too.
  png_read_end(png, nullptr);
  return true;
}

bool writePixels(png_structp png, png_infop info, CodecState& state, int width, int height, bool withAlpha,
                 std::vector<png_bytep>& rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, &state, onWrite, onFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  if (!withAlpha) png_set_filler(png, 0, PNG_FILLER_AFTER);  // drops the fourth byte of every pixel
  png_write_image(png, rows.data());
  png_write_end(png, info);
  return true;
}

// The palette of a picture and each pixel's index into it; false when it needs more than 256 entries.
// Colours that are not opaque come first, so the transparency chunk stops at the last of them.
struct Indexed {
  std::vector<png_color> colours;
  std::vector<png_byte> alphas;  // up to the last entry that is not opaque
  std::vector<png_byte> indexes;
};

uint32_t pixelAt(const std::vector<uint8_t>& rgba, size_t i) {
  // Red lands in the top byte and alpha in the lowest: 255, 0, 0, 128 gives 0xFF000080.
  // buildPalette() relies on this layout to split colours and unpack them.
  return uint32_t{rgba[i]} << 24 | uint32_t{rgba[i + 1]} << 16 | uint32_t{rgba[i + 2]} << 8 | rgba[i + 3];
}

// Collects the distinct colours, numbers them, then maps each pixel. For opaque red,
// half-transparent blue, opaque red, the order is blue 0, red 1; alphas holds the one value for
// blue and indexes is 1, 0, 1.
bool buildPalette(const std::vector<uint8_t>& rgba, Indexed& out) {
  std::vector<uint32_t> translucent, opaque;
  std::unordered_map<uint32_t, int> seen;
  for (size_t i = 0; i < rgba.size(); i += 4) {
    const uint32_t colour = pixelAt(rgba, i);
    // The 0 is a placeholder. Real indexes must wait until the number of translucent colours is
    // known, because opaque ones are placed after them.
    if (!seen.emplace(colour, 0).second) continue;
    if (seen.size() > 256) return false;
    ((colour & 0xFF) == 0xFF ? opaque : translucent).push_back(colour);
  }
  std::vector<uint32_t> order = translucent;
  order.insert(order.end(), opaque.begin(), opaque.end());
  for (size_t n = 0; n < order.size(); ++n) {
    const uint32_t c = order[n];
    seen[c] = static_cast<int>(n);
    out.colours.push_back(png_color{png_byte(c >> 24), png_byte(c >> 16), png_byte(c >> 8)});
    // Only the translucent front part gets an entry; PNG treats palette entries beyond the
    // transparency chunk as opaque.
    if (n < translucent.size()) out.alphas.push_back(png_byte(c));
  }
  out.indexes.resize(rgba.size() / 4);
  for (size_t i = 0; i < out.indexes.size(); ++i)
    out.indexes[i] = static_cast<png_byte>(seen[pixelAt(rgba, i * 4)]);
  return true;
}

bool writeIndexed(png_structp png, png_infop info, CodecState& state, int width, int height, Indexed& picture,
                  std::vector<png_bytep>& rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, &state, onWrite, onFlush);
  // Depth 8 matches the one byte per pixel in indexes, however few colours there are.
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, picture.colours.data(), static_cast<int>(picture.colours.size()));
  // A fully opaque picture has no alphas and gets no transparency chunk.
  if (!picture.alphas.empty())
    png_set_tRNS(png, info, picture.alphas.data(), static_cast<int>(picture.alphas.size()), nullptr);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, info);
  return true;
}

// Both writers take a whole RGBA picture of at least one pixel.
bool holdsPicture(int width, int height, const std::vector<uint8_t>& rgba) {
  return width > 0 && height > 0 && rgba.size() == size_t(width) * size_t(height) * 4;
}

// One write into `out`: libpng's structs made and freed around `write`, which is handed them with the
// state. A failure leaves libpng's own message in `error` and `out` empty.
template <class Write>
bool runWrite(std::string& out, std::string& error, Write&& write) {
  CodecState state;
  state.out = &out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, onError, onWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    // Reached when either struct could not be made; libpng's destroy call accepts a null png here.
    png_destroy_write_struct(&png, nullptr);
    error = "out of memory";
    return false;
  }
  const bool ok = write(png, info, state);
  png_destroy_write_struct(&png, &info);
  if (!ok) {
    // Still readable after the structs are freed, because the message was copied into state.
    error = state.error;
    out.clear();
  }
  return ok;
}

}  // namespace

bool decode(const std::string& bytes, Pixels& out, std::string& error) {
  // The length is tested first so that the signature check does not read past the end of a short
  // input.
  if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) != 0) {
    error = "not a PNG file";
    return false;
  }
  CodecState state;
  state.data = reinterpret_cast<const unsigned char*>(bytes.data());
  state.size = bytes.size();
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, onError, onWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    error = "out of memory";
    return false;
  }
  std::vector<png_bytep> rows;
  const bool ok = readPixels(png, info, state, out, rows);
  png_destroy_read_struct(&png, &info, nullptr);
  if (!ok) {
    error = state.error;
    // readPixels() sets the size and buffer before the rows arrive, so a late error would
    // otherwise leave a half-filled picture.
    out = Pixels{};
  }
  return ok;
}

bool encode(int width, int height, const std::vector<uint8_t>& rgba, bool withAlpha, std::string& out,
            std::string& error) {
  if (!holdsPicture(width, height, rgba)) {
    error = "no pixels to write";
    return false;
  }
  return runWrite(out, error, [&](png_structp png, png_infop info, CodecState& state) {
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    auto* base = const_cast<png_bytep>(rgba.data());  // libpng only reads the rows
    for (size_t y = 0; y < rows.size(); ++y) rows[y] = base + y * size_t(width) * 4;
    out.clear();
    return writePixels(png, info, state, width, height, withAlpha, rows);
  });
}

bool encodeIndexed(int width, int height, const std::vector<uint8_t>& rgba, std::string& out,
                   std::string& error) {
  out.clear();
  if (!holdsPicture(width, height, rgba)) {
    error = "no pixels to write";
    return false;
  }
  Indexed picture;
  // Runs before any libpng struct exists, so a picture with too many colours stops here with
  // nothing to free.
  if (!buildPalette(rgba, picture)) {
    error = "more than 256 colours";
    return false;
  }
  return runWrite(out, error, [&](png_structp png, png_infop info, CodecState& state) {
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    // Rows are width bytes apart, not width * 4, since each pixel is now one index.
    for (size_t y = 0; y < rows.size(); ++y) rows[y] = picture.indexes.data() + y * size_t(width);
    return writeIndexed(png, info, state, width, height, picture, rows);
  });
}

}  // namespace engine::png
