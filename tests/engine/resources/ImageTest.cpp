// Image: PNG decoding of every colour type to RGBA8, malformed input, and PNG writing.
#include "engine/resources/Image.h"

#include <png.h>
#include <zlib.h>

#include <filesystem>

#include "ResourcesTestSupport.h"
#include "engine/resources/Files.h"
#include "engine/resources/TextureStore.h"

namespace engine::resources_test {
namespace {

using Bytes = std::vector<uint8_t>;

// Builds PNG bytes in memory from known samples, decodes them through Image and compares the RGBA8
// result byte for byte. The encoding tests go the other way: they write an Image, read the colour
// type out of the PNG header, and decode the bytes again to compare pixels. Damaged or impossible
// input must come back as null with a log line. Decoded images belong to the release pool, so
// tests hold them in a Ref while they use them and drain the pool to let them go.
struct DecodeCase {
  const char* label;
  PngLayout layout;
  int width;
  int height;
  // One entry per channel at the file's own bit depth, or one palette index per pixel. The length
  // must be width * height * channels, since the packing code indexes it without a bounds check.
  std::vector<uint16_t> samples;
  Bytes expected;  // RGBA8, row by row
};

// Low grey depths must stretch to the full range: at 2 bits, 1 becomes 255 / 3 = 85; at 4 bits, 8
// becomes 8 * 17 = 136. The 16-bit samples repeat one byte, as in 0x4040, so taking the high byte
// and rounding both give 64. A key colour clears only the alpha: 77 becomes 77, 77, 77, 0, while
// 78 stays opaque. The RGB pixel 1, 2, 4 differs from the key in blue alone and must stay opaque
// too.
std::vector<DecodeCase> decodeCases() {
  // Four RGB triples, so index 1 is 200, 100, 50. The case with alpha entries gives alphas for
  // indexes 0 and 1 only; index 2 has none and must decode as opaque.
  const std::vector<uint8_t> palette = {10, 20, 30, 200, 100, 50, 0, 0, 0, 255, 255, 255};
  return {
      {"rgba 8",
       {PNG_COLOR_TYPE_RGBA, 8},
       2,
       1,
       {1, 2, 3, 4, 250, 251, 252, 0},
       {1, 2, 3, 4, 250, 251, 252, 0}},
      {"rgb 8 is opaque", {PNG_COLOR_TYPE_RGB, 8}, 2, 1, {9, 8, 7, 0, 0, 0}, {9, 8, 7, 255, 0, 0, 0, 255}},
      {"grey 8", {PNG_COLOR_TYPE_GRAY, 8}, 2, 1, {0, 77}, {0, 0, 0, 255, 77, 77, 77, 255}},
      {"grey 1",
       {PNG_COLOR_TYPE_GRAY, 1},
       3,
       1,
       {1, 0, 1},
       {255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255}},
      {"grey 2",
       {PNG_COLOR_TYPE_GRAY, 2},
       4,
       1,
       {0, 1, 2, 3},
       {0, 0, 0, 255, 85, 85, 85, 255, 170, 170, 170, 255, 255, 255, 255, 255}},
      {"grey 4", {PNG_COLOR_TYPE_GRAY, 4}, 2, 1, {15, 8}, {255, 255, 255, 255, 136, 136, 136, 255}},
      {"grey alpha 8", {PNG_COLOR_TYPE_GRAY_ALPHA, 8}, 1, 1, {60, 128}, {60, 60, 60, 128}},
      {"grey 16", {PNG_COLOR_TYPE_GRAY, 16}, 2, 1, {0xFFFF, 0x4040}, {255, 255, 255, 255, 64, 64, 64, 255}},
      {"grey alpha 16", {PNG_COLOR_TYPE_GRAY_ALPHA, 16}, 1, 1, {0x1111, 0x8080}, {17, 17, 17, 128}},
      {"rgb 16", {PNG_COLOR_TYPE_RGB, 16}, 1, 1, {0x1212, 0xABAB, 0x0000}, {0x12, 0xAB, 0, 255}},
      {"rgba 16", {PNG_COLOR_TYPE_RGBA, 16}, 1, 1, {0xFFFF, 0x0101, 0x7F7F, 0x3333}, {255, 1, 127, 51}},
      {"palette 8",
       {PNG_COLOR_TYPE_PALETTE, 8, false, palette},
       3,
       1,
       {1, 0, 3},
       {200, 100, 50, 255, 10, 20, 30, 255, 255, 255, 255, 255}},
      {"palette 2 with alpha entries",
       {PNG_COLOR_TYPE_PALETTE, 2, false, palette, {0, 128}},
       3,
       1,
       {0, 1, 2},
       {10, 20, 30, 0, 200, 100, 50, 128, 0, 0, 0, 255}},
      {"palette 4",
       {PNG_COLOR_TYPE_PALETTE, 4, false, palette},
       2,
       1,
       {3, 2},
       {255, 255, 255, 255, 0, 0, 0, 255}},
      {"grey with key colour",
       {PNG_COLOR_TYPE_GRAY, 8, false, {}, {77}},
       2,
       1,
       {77, 78},
       {77, 77, 77, 0, 78, 78, 78, 255}},
      {"rgb with key colour",
       {PNG_COLOR_TYPE_RGB, 8, false, {}, {1, 2, 3}},
       2,
       1,
       {1, 2, 3, 1, 2, 4},
       {1, 2, 3, 0, 1, 2, 4, 255}},
  };
}

TEST(ImageDecodeTest, EveryColourTypeBecomesRgba8) {
  for (const DecodeCase& c : decodeCases()) {
    SCOPED_TRACE(c.label);
    Ref<Image> image = Image::decodeBytes(makePng(c.layout, c.width, c.height, c.samples));
    // An assert, because the lines below dereference the image. It ends the whole test, so the
    // cases after a failed one don't run.
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), c.width);
    EXPECT_EQ(image->height(), c.height);
    EXPECT_EQ(image->rgba(), c.expected);
  }
  // The Refs of the loop are gone by now, so this drops the last references to the decoded images.
  ReleasePool::instance().drain();
}

// Each pixel's value depends on its place, so a pass put in the wrong place shows.
TEST(ImageDecodeTest, InterlacedImagesMatchTheirPlainForm) {
  // Neither side is a multiple of 8, so the Adam7 passes end in partial blocks, yet both are large
  // enough that no pass is empty. The first pass, for example, takes columns 0 and 8 of rows 0 and
  // 8.
  const int w = 11, h = 9;
  std::vector<uint16_t> rgba;
  std::vector<uint16_t> indexes;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // The largest values are 10 * 20 = 200 and 8 * 25 = 200, so nothing wraps in 8 bits.
      rgba.insert(rgba.end(), {uint16_t(x * 20), uint16_t(y * 25), uint16_t(x + y), uint16_t(255 - x)});
      // Stays within 0 to 3, the four palette entries below.
      indexes.push_back(uint16_t((x + 2 * y) % 4));
    }
  }
  const std::vector<uint8_t> palette = {1, 2, 3, 40, 50, 60, 70, 80, 90, 100, 110, 120};
  const std::vector<PngLayout> layouts = {{PNG_COLOR_TYPE_RGBA, 8},
                                          {PNG_COLOR_TYPE_PALETTE, 4, false, palette}};
  // Taken by value, because the same layout is switched to interlaced for the second encoding.
  for (PngLayout layout : layouts) {
    SCOPED_TRACE(layout.colorType);
    const auto& samples = layout.colorType == PNG_COLOR_TYPE_PALETTE ? indexes : rgba;
    Ref<Image> plain = Image::decodeBytes(makePng(layout, w, h, samples));
    layout.interlaced = true;
    Ref<Image> interlaced = Image::decodeBytes(makePng(layout, w, h, samples));
    ASSERT_TRUE(plain && interlaced);
    EXPECT_EQ(interlaced->rgba(), plain->rgba());
  }
  // Two decodes that are wrong in the same way would still match each other, so one interlaced
  // pixel is also checked against the formula.
  Ref<Image> check = Image::decodeBytes(makePng({PNG_COLOR_TYPE_RGBA, 8, true}, w, h, rgba));
  ASSERT_TRUE(check);
  // (4 * 11 + 7) * 4 = 204. The pixel there is 7 * 20 = 140, 4 * 25 = 100, 7 + 4 = 11 and 255 - 7
  // = 248.
  const size_t at = (size_t(4) * w + 7) * 4;  // pixel (7, 4)
  EXPECT_EQ(Bytes(check->rgba().begin() + at, check->rgba().begin() + at + 4), (Bytes{140, 100, 11, 248}));
  ReleasePool::instance().drain();
}

// Builds one PNG chunk: length, four-letter type, data, CRC. The length counts the data alone,
// while the CRC covers type and data. With a correct CRC, a decoder can't turn the chunk down for
// its checksum and has to judge the content. An empty IEND comes to 4 + 4 + 0 + 4 = 12 bytes.
std::string chunk(const std::string& type, const std::string& data) {
  std::string out;
  const uint32_t length = uint32_t(data.size());
  for (int shift : {24, 16, 8, 0}) out += char(length >> shift);
  const std::string body = type + data;
  out += body;
  const uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size())));
  for (int shift : {24, 16, 8, 0}) out += char(crc >> shift);
  return out;
}

// 40000 is 0x9C40, which gives the bytes 00 00 9C 40.
std::string bigEndian(uint32_t v) {
  return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

TEST(ImageDecodeTest, MalformedBytesGiveNullAndALogLine) {
  const std::string good = makeSolidPng(8, 8, 1, 2, 3);
  std::string badCrc = good;
  // The type takes four bytes and the zlib header two, so offset 6 is the first byte of deflate
  // data. The chunk's stored CRC no longer matches after the change.
  badCrc[good.find("IDAT") + 6] ^= 0x55;
  const std::string signature = good.substr(0, 8);
  // As 8-bit RGBA this header asks for 40000 * 40000 * 4 = 6.4 billion bytes. The five bytes after
  // the sizes are bit depth 8, colour type 6 and zeros for compression, filter and interlace.
  // Their count is passed to std::string because a plain literal would end at the first zero byte.
  const std::string huge =
      signature +
      chunk("IHDR", bigEndian(40000) + bigEndian(40000) + std::string("\x08\x06\x00\x00\x00", 5)) +
      chunk("IEND", "");
  // A valid 4 x 4 header with no IDAT chunk, so there is nothing to fill the pixels from.
  const std::string noImageData =
      signature + chunk("IHDR", bigEndian(4) + bigEndian(4) + std::string("\x08\x06\x00\x00\x00", 5)) +
      chunk("IEND", "");
  struct Case {
    const char* label;
    std::string bytes;
  };
  // The two cuts differ: half the file breaks off early, while losing the last 12 bytes removes
  // just the IEND chunk. The second must be refused as well, although its pixel data is complete.
  const std::vector<Case> cases = {
      {"empty", ""},
      {"text", "this is not a picture at all"},
      {"signature only", signature},
      {"cut in the middle", good.substr(0, good.size() / 2)},
      {"cut before the end chunk", good.substr(0, good.size() - 12)},
      {"damaged image data", badCrc},
      {"too large to allocate", huge},
      {"no image data", noImageData},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Made anew for each case, so a line logged for one case can't satisfy the check of the next.
    LogCapture log;
    EXPECT_EQ(Image::decodeBytes(c.bytes), nullptr);
    EXPECT_TRUE(log.contains("Image"));
  }
}

TEST(ImageTest, CreateWithPixelsChecksTheSize) {
  LogCapture log;
  // 2 * 2 * 4 needs 16 bytes, so 15 is one short.
  EXPECT_EQ(Image::createWithPixels(2, 2, Bytes(15)), nullptr);
  // The empty buffer matches the size 0 x 0, yet an image without pixels is still refused.
  EXPECT_EQ(Image::createWithPixels(0, 0, {}), nullptr);
  Ref<Image> image = Image::createWithPixels(1, 2, Bytes{1, 2, 3, 4, 5, 6, 7, 8});
  ASSERT_TRUE(image);
  // pixels() must give access to the very buffer that rgba() reads, not to a copy.
  image->pixels()[0] = 99;
  EXPECT_EQ(image->rgba()[0], 99);
  ReleasePool::instance().drain();
}

TEST(ImageTest, FactoriesAreAutoreleased) {
  // Objects left in the pool by an earlier test would be counted here and freed by the drain
  // below, making the final count too low. Tests that decode images therefore drain before they
  // end.
  const long before = Object::liveCount();
  const std::string bytes = makeSolidPng(2, 2, 5, 5, 5);
  // A raw pointer on purpose: a Ref would raise the count to 2 and keep the image alive past the
  // drain. The pointer must not be used after that.
  Image* image = Image::decodeBytes(bytes);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->referenceCount(), 1);
  EXPECT_TRUE(ReleasePool::instance().contains(image));
  ReleasePool::instance().drain();
  EXPECT_EQ(Object::liveCount(), before);
}

TEST(ImageEncodeTest, RoundTripKeepsOrDropsAlpha) {
  Bytes pixels;
  // Pixel 0 is 0, 255, 7 with alpha 0. Keeping alpha must also keep the colour of such a clear
  // pixel.
  for (int i = 0; i < 3 * 2; ++i)
    pixels.insert(pixels.end(), {uint8_t(i * 40), uint8_t(255 - i), 7, uint8_t(i * 50)});
  Ref<Image> source = Image::createWithPixels(3, 2, pixels);
  ASSERT_TRUE(source);

  const std::string withAlpha = source->encodePng(PngAlpha::Keep);
  Ref<Image> back = Image::decodeBytes(withAlpha);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->rgba(), pixels);
  // The header's colour type sits at offset 25: signature 8, chunk length 4, type 4, width 4,
  // height 4, bit depth 1.
  EXPECT_EQ(uint8_t(withAlpha[25]), PNG_COLOR_TYPE_RGBA);

  const std::string opaque = source->encodePng(PngAlpha::Drop);
  EXPECT_EQ(uint8_t(opaque[25]), PNG_COLOR_TYPE_RGB);
  Ref<Image> flat = Image::decodeBytes(opaque);
  ASSERT_TRUE(flat);
  Bytes expected = pixels;
  // Dropping alpha must not blend or scale: the colours stay as they were and only the fourth byte
  // reads back as 255.
  for (size_t i = 3; i < expected.size(); i += 4) expected[i] = 255;
  EXPECT_EQ(flat->rgba(), expected);
  ReleasePool::instance().drain();
}

TEST(ImageEncodeTest, IndexedRoundTripIsExactAndRefusesTooManyColours) {
  // Opaque, translucent and fully clear colours, repeated, so the palette is shared.
  Bytes pixels;
  // 120 pixels can't exceed 256 colours. Pixels 0 and 105 are both 0, 0, 9, 255 and can share an
  // entry. Pixels 4 and 8 are both fully clear but differ in red and green, so they must not be
  // merged.
  for (int i = 0; i < 40 * 3; ++i)
    pixels.insert(pixels.end(),
                  {uint8_t(i % 7 * 30), uint8_t(i % 5), 9, uint8_t(i % 3 == 0 ? 255 : i % 4 * 60)});
  Ref<Image> source = Image::createWithPixels(40, 3, pixels);
  ASSERT_TRUE(source);
  const std::string indexed = source->encodePngIndexed();
  ASSERT_FALSE(indexed.empty());
  EXPECT_EQ(uint8_t(indexed[25]), PNG_COLOR_TYPE_PALETTE);
  Ref<Image> back = Image::decodeBytes(indexed);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->rgba(), pixels);

  Bytes many;
  // Green carries the ninth bit: pixel 256 is 0, 1, 0 and so differs from pixel 0, making 257
  // colours.
  for (int i = 0; i < 257; ++i) many.insert(many.end(), {uint8_t(i), uint8_t(i >> 8), 0, 255});
  Ref<Image> rich = Image::createWithPixels(257, 1, many);
  ASSERT_TRUE(rich);
  EXPECT_EQ(rich->encodePngIndexed(), "");
  // Cutting the last pixel leaves exactly 256 colours, the most that 8-bit indexes can address,
  // and this must still work.
  many.resize(256 * 4);
  Ref<Image> full = Image::createWithPixels(256, 1, many);
  Ref<Image> fullBack = Image::decodeBytes(full->encodePngIndexed());
  ASSERT_TRUE(fullBack);
  EXPECT_EQ(fullBack->rgba(), many);
  ReleasePool::instance().drain();
}

// Gives the tests that touch files their own suite name on top of the shared fixture, whose
// temporary folder and reset lookup they need.
class ImageFileTest : public ResourcesTest {};

TEST_F(ImageFileTest, SavePngWritesAtomicallyAndReplaces) {
  Ref<Image> red = Image::createWithPixels(1, 1, Bytes{255, 0, 0, 10});
  Ref<Image> blue = Image::createWithPixels(2, 1, Bytes{0, 0, 255, 255, 0, 0, 255, 255});
  const std::string path = Files::instance().writablePath() + "user.png";
  ASSERT_TRUE(red->savePng(path, true));
  ASSERT_TRUE(blue->savePng(path, false));
  Ref<Image> read = Image::decodeFile(path);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->width(), 2);
  // The folder may hold nothing but the final file, so a helper file used during writing has to be
  // gone afterwards.
  EXPECT_EQ(temp.entries("writable"), std::vector<std::string>{"user.png"});

  LogCapture log;
  // The parent folder doesn't exist, and saving must report that with false.
  EXPECT_FALSE(red->savePng(temp.file("missing/user.png"), true));
  // A folder now occupies the target name, so the file can't take its place.
  std::filesystem::create_directories(temp.file("dir.png"));
  EXPECT_FALSE(red->savePng(temp.file("dir.png"), true));
  ReleasePool::instance().drain();
}

TEST_F(ImageFileTest, DecodeFileResolvesNamesAndReportsFailures) {
  // Relative to the asset root, which the fixture sets to the temporary folder.
  Files::instance().setSearchPaths({"Published"});
  temp.write("Published/pic.png", makeSolidPng(3, 4, 9, 9, 9));
  temp.write("Published/broken.png", "garbage");
  Ref<Image> image = Image::decodeFile("pic.png");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->height(), 4);

  LogCapture log;
  EXPECT_EQ(Image::decodeFile("broken.png"), nullptr);
  // The log has to name the file, so that a bad asset can be traced.
  EXPECT_TRUE(log.contains("broken.png"));
  EXPECT_EQ(Image::decodeFile("absent.png"), nullptr);
  EXPECT_TRUE(log.contains("absent.png"));
  ReleasePool::instance().drain();
}

TEST_F(ImageFileTest, IsUsableImageCachesNothing) {
  Files::instance().setSearchPaths({"Published"});
  temp.write("Published/ok.png", makeSolidPng(2, 2, 1, 1, 1));
  // The signature and the header chunk take 8 + 25 = 33 bytes, so 30 bytes end inside the header
  // chunk's CRC.
  temp.write("Published/bad.png", makeSolidPng(2, 2, 1, 1, 1).substr(0, 30));
  const long before = Object::liveCount();
  LogCapture log;
  EXPECT_TRUE(Image::isUsableImage("ok.png"));
  EXPECT_TRUE(Image::isUsableImage(temp.file("Published/ok.png")));
  EXPECT_FALSE(Image::isUsableImage("bad.png"));
  EXPECT_FALSE(Image::isUsableImage("none.png"));
  // An equal count means the check freed whatever it made before returning. The empty pool rules
  // out a release put off until later, and the empty store rules out a cached texture. The zeros
  // hold because the fixture empties both beforehand.
  EXPECT_EQ(Object::liveCount(), before);
  EXPECT_EQ(ReleasePool::instance().size(), 0u);
  EXPECT_EQ(TextureStore::instance().size(), 0u);
}

}  // namespace
}  // namespace engine::resources_test
