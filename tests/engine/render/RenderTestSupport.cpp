// Shared helpers of the render tests.
#include "RenderTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "engine/base/Object.h"
#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/render/Font.h"
#include "engine/resources/ContentScale.h"
#include "engine/resources/Files.h"
#include "engine/resources/FrameAtlas.h"
#include "engine/resources/Image.h"
#include "engine/resources/TextureStore.h"
#include "engine/scene/TextLabel.h"

namespace engine {
// googletest finds this overload through the namespace of its argument, so it has to stay in
// engine beside Color4B. The casts to int matter too: a byte-sized channel streamed as it is would
// come out as a character.
void PrintTo(const Color4B& c, std::ostream* os) {
  *os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
}  // namespace engine

namespace rendertest {

using engine::Color4B;

// A letter outside the list gives transparent black just as '.' does, so a mistyped letter in a
// Picture becomes a hole, not an error.
Color4B colorOf(char letter) {
  switch (letter) {
    case 'R':
      return {255, 0, 0, 255};
    case 'G':
      return {0, 255, 0, 255};
    case 'B':
      return {0, 0, 255, 255};
    case 'Y':
      return {255, 255, 0, 255};
    case 'W':
      return {255, 255, 255, 255};
    case 'K':
      return {0, 0, 0, 255};
    case 'C':
      return {0, 255, 255, 255};
    case 'M':
      return {255, 0, 255, 255};
    default:
      return {0, 0, 0, 0};
  }
}

namespace {

// Expects straight RGBA bytes, four per pixel, top row first. If the image cannot be created the
// result is an empty string, so a caller that writes it to disk gets an empty file.
std::string encode(int width, int height, std::vector<uint8_t> rgba) {
  engine::Image* image = engine::Image::createWithPixels(width, height, std::move(rgba));
  return image ? image->encodePng(engine::PngAlpha::Keep) : std::string();
}

}  // namespace

std::string pngOf(const Picture& picture) {
  const int height = int(picture.size());
  // The first row sets the width, so the rows must be equally long for the bytes to fill width x
  // height pixels. An empty picture has no first row to read and counts as 0 x 0.
  const int width = height ? int(picture[0].size()) : 0;
  std::vector<uint8_t> rgba;
  for (const std::string& row : picture) {
    for (char letter : row) {
      const Color4B c = colorOf(letter);
      rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
    }
  }
  return encode(width, height, std::move(rgba));
}

std::string solidPng(int width, int height, Color4B c) {
  std::vector<uint8_t> rgba;
  for (int i = 0; i < width * height; ++i) rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
  return encode(width, height, std::move(rgba));
}

std::string sheetPlist(const std::vector<SheetFrame>& frames, const std::string& imageName) {
  // Stream formatting keeps whole numbers short: 4 becomes "4", where std::to_string would write
  // "4.000000".
  auto num = [](float v) {
    std::ostringstream s;
    s << v;
    return s.str();
  };
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>";
  for (const SheetFrame& f : frames) {
    // Only the width decides whether an original size was given. A 4 x 4 frame without one gets
    // sourceSize {4,4}; one trimmed from 10 x 8 gets {10,8}.
    const engine::Size original = f.originalSize.width > 0 ? f.originalSize : f.rect.size;
    // The name goes into the XML unescaped, so it must not contain characters such as & or <.
    xml += "<key>" + f.name + "</key><dict><key>frame</key><string>{{" + num(f.rect.origin.x) + "," +
           num(f.rect.origin.y) + "},{" + num(f.rect.size.width) + "," + num(f.rect.size.height) +
           "}}</string><key>offset</key><string>{" + num(f.offset.x) + "," + num(f.offset.y) +
           "}</string><key>rotated</key>" + (f.rotated ? "<true/>" : "<false/>") +
           "<key>sourceSize</key><string>{" + num(original.width) + "," + num(original.height) +
           "}</string></dict>";
  }
  xml +=
      "</dict><key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</"
      "key><string>" +
      imageName + "</string></dict></dict></plist>\n";
  return xml;
}

Color4B pixel(const engine::Image& image, int x, int y) {
  // ADD_FAILURE marks the test as failed but lets it run on, so a value is still returned and
  // nothing is read beyond the pixel data.
  if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) {
    ADD_FAILURE() << "pixel (" << x << ", " << y << ") outside the image";
    return {};
  }
  // The casts widen before multiplying, so the offset is not computed in int. In an image 240
  // wide, (2, 1) starts at byte (240 + 2) * 4 = 968.
  const uint8_t* p = image.rgba().data() + (size_t(y) * size_t(image.width()) + size_t(x)) * 4;
  return {p[0], p[1], p[2], p[3]};
}

Color4B pixelAtPoint(const engine::Image& image, engine::Vec2 point, float scale) {
  // Flips y and truncates to the pixel holding the point. In a picture 160 pixels high at scale 2,
  // point (14, 66) is pixel (28, 160 - 132 = 28). A point at y = 0 lands on row 160, one past the
  // last, and fails in pixel().
  return pixel(image, int(point.x * scale), int(float(image.height()) - point.y * scale));
}

int countPixels(const engine::Image& image, int x0, int y0, int x1, int y1,
                const std::function<bool(Color4B)>& test) {
  int count = 0;
  // Clamping lets a box hang over the image's edge without pixel() reporting a failure; a box with
  // no area inside the image counts 0.
  for (int y = std::max(0, y0); y < std::min(image.height(), y1); ++y) {
    for (int x = std::max(0, x0); x < std::min(image.width(), x1); ++x) {
      if (test(pixel(image, x, y))) ++count;
    }
  }
  return count;
}

bool near(Color4B a, Color4B b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

void keepCopy(const std::string& path, const std::string& name) {
  const char* folder = std::getenv("SOLITAIRE_TEST_OUTPUT");
  if (!folder || !*folder) return;
  // The error_code overloads report through ec instead of throwing, and ec is not checked, so a
  // folder that cannot be written does not fail the test.
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  std::filesystem::copy_file(path, std::filesystem::path(folder) / name,
                             std::filesystem::copy_options::overwrite_existing, ec);
}

void RenderTest::SetUp() {
  engine::Clock::useManual(1700000000.0);
  engine::Runtime::instance().reset();
  engine::setContentScale(1);
  auto& files = engine::Files::instance();
  files.setAssetRoot(temp.path());
  files.setSearchPaths({});
  files.setResolutionOrder({});
  files.setWritablePath(temp.file("writable"));
  engine::FrameAtlas::instance().removeAll();
  engine::TextureStore::instance().removeAll();
  engine::Font::instance().unload();
  // Without a measurer from an earlier test, each test that relies on text sizes has to call
  // installFontMeasurer itself.
  engine::TextLabel::setMeasurer({});
  engine::ReleasePool::instance().drain();
  // Taken last, after the caches are emptied and the pool is drained, so objects left over from
  // before are not charged to this test.
  mLiveAtStart = engine::Object::liveCount();
}

void RenderTest::TearDown() {
  engine::Runtime::instance().reset();
  engine::FrameAtlas::instance().removeAll();
  engine::TextureStore::instance().removeAll();
  engine::TextLabel::setMeasurer({});
  // Draining comes after the runtime and caches have let go and before the count; otherwise
  // objects merely waiting in the pool would be reported as left alive.
  engine::ReleasePool::instance().drain();
  EXPECT_EQ(engine::Object::liveCount(), mLiveAtStart) << "objects left alive";
  engine::setContentScale(1);
  engine::Clock::useReal();
}

void RenderTest::addSheet(const std::string& name, const Picture& image,
                          const std::vector<SheetFrame>& frames) {
  temp.write(name + ".png", pngOf(image));
  temp.write(name + ".plist", sheetPlist(frames, name + ".png"));
  // A failed ASSERT returns from this helper only; the calling test carries on, so it should check
  // the sprites it creates.
  ASSERT_TRUE(engine::FrameAtlas::instance().addSheet(name + ".plist"));
}

}  // namespace rendertest
