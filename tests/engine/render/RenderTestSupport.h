// Shared pieces of the render tests: a clean engine on the manual clock, temporary folders, generated
// pictures and sprite sheets, pixel reading and log capture.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "support/FileRootsGuard.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace engine {
class Image;
}

namespace rendertest {

using TempFolder = engine::testsupport::TempFolder;
using LogCapture = engine::testsupport::LogCapture;

/// A picture given as rows of colour letters, top row first; see colorOf for the letters.
using Picture = std::vector<std::string>;

/// The colours of the letters of a Picture: R red, G green, B blue, Y yellow, W white, K black, C cyan,
/// M magenta, '.' transparent.
engine::Color4B colorOf(char letter);
/// PNG bytes of a picture.
std::string pngOf(const Picture& picture);
/// PNG bytes of a width x height picture of one colour.
std::string solidPng(int width, int height, engine::Color4B color);

/// One frame of a generated sheet, in the sheet's pixels.
struct SheetFrame {
  SheetFrame(std::string frameName, engine::Rect frameRect, bool isRotated = false,
             engine::Vec2 trimOffset = {}, engine::Size original = {})
      : name(std::move(frameName)),
        rect(frameRect),
        rotated(isRotated),
        offset(trimOffset),
        originalSize(original) {}

  std::string name;
  engine::Rect rect;  // the picture as shown; a rotated one covers height x width of the image
  bool rotated = false;
  engine::Vec2 offset;
  engine::Size originalSize;  // (0, 0): the rectangle's size
};

/// A sheet description (texture-packer format 2) naming the image beside it.
std::string sheetPlist(const std::vector<SheetFrame>& frames, const std::string& imageName);

/// The pixel at (x, y) of an image, origin top left.
engine::Color4B pixel(const engine::Image& image, int x, int y);
/// The pixel under a point (origin bottom left, y up) of an image drawn at `scale` pixels per point.
engine::Color4B pixelAtPoint(const engine::Image& image, engine::Vec2 point, float scale = 1);
/// Counts the pixels of a box (origin top left, [x0, x1) x [y0, y1)) that satisfy a test.
int countPixels(const engine::Image& image, int x0, int y0, int x1, int y1,
                const std::function<bool(engine::Color4B)>& test);
/// Every channel within `tolerance`.
bool near(engine::Color4B a, engine::Color4B b, int tolerance = 2);

/// Copies a produced file to $SOLITAIRE_TEST_OUTPUT (when set) so it can be looked at after the run.
void keepCopy(const std::string& path, const std::string& name);

/// Every case starts with the manual clock, a fresh runtime, empty caches, content scale 1, the asset root
/// and the writable folder in a temporary folder, the default font, and ends with no object alive.
class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Writes a sheet (plist and PNG) into the asset root and loads it into the frame atlas.
  void addSheet(const std::string& name, const Picture& image, const std::vector<SheetFrame>& frames);

  TempFolder temp{"render"};

 private:
  engine::testsupport::FileRootsGuard mFileRoots;
  long mLiveAtStart = 0;
};

}  // namespace rendertest

namespace engine {
/// Prints colours in failure messages.
void PrintTo(const Color4B& c, std::ostream* os);
}  // namespace engine
