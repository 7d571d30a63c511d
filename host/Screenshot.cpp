// Screenshots: the renderer drawing the running scene into the view's letterboxed frame.
#include "host/Screenshot.h"

#include <cmath>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/View.h"
#include "engine/log/Log.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Image.h"
#include "engine/scene/Node.h"

namespace host {
namespace {

// Draws the running scene into a new picture of the frame's size and saves pictures as PNG files.
// captureScreen() starts from opaque black pixels, works out how design points map to frame
// pixels, and lets the renderer draw only inside the view's viewport, so the bars stay black.
// writeScreenshot() chains the capture and saveScreenshot(), and failures come back as null or
// false.
constexpr const char* kTag = "screenshot";

// Opaque black pixels: the bars around the design.
std::vector<uint8_t> blackPixels(int width, int height) {
  // Four bytes a pixel, multiplied as size_t so that a large frame does not overflow int.
  std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4, 0);
  // Alpha is the fourth byte of each pixel: indexes 3, 7, 11 and so on.
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  return pixels;
}

// The pixels whose centres lie inside a rectangle of frame pixels.
engine::PixelBox centresInside(const engine::Rect& r) {
  // Pixel i has its centre at i + 0.5, so this finds the first pixel whose centre is at or past
  // the edge: 10.4 gives 10, 10.6 gives 11. Used for both ends, with the far one excluded, it
  // gives rectangles that share an edge no common pixel.
  auto edge = [](float v) { return int(std::ceil(v - 0.5f)); };
  return engine::PixelBox{edge(r.getMinX()), edge(r.getMinY()), edge(r.getMaxX()), edge(r.getMaxY())};
}

}  // namespace

engine::Image* captureScreen() {
  engine::Runtime& runtime = engine::Runtime::instance();
  engine::Scene* scene = runtime.runningScene();
  if (!scene) {
    engine::log(engine::LogPriority::Error, kTag, "no scene runs: no screenshot");
    return nullptr;
  }
  const engine::View* view = runtime.view();
  const engine::Size frame = view ? view->frameSize() : runtime.windowSize();
  const int width = int(std::lround(frame.width)), height = int(std::lround(frame.height));
  // The product is taken in double, as two large int sides could overflow before the comparison.
  if (width <= 0 || height <= 0 || double(width) * height > double(engine::Renderer::kMaxPixels)) {
    engine::logf(engine::LogPriority::Error, kTag, "no screenshot of a %d x %d frame", width, height);
    return nullptr;
  }
  engine::Image* image = engine::Image::createWithPixels(width, height, blackPixels(width, height));
  if (!image) return nullptr;

  // Design points to frame pixels, as the view places the design (identity without a view).
  engine::AffineTransform toFrame = engine::Renderer::pixelTransform(height, 1);
  engine::PixelBox clip{0, 0, width, height};
  if (view) {
    // Three mapped points define the whole transform: the origin gives the shift, and the
    // differences give the axes. If (0, 0) lands at (40, 0) and (1, 0) at (42, 0), unitX is (2,
    // 0), and design x 10 lands at 40 + 20 = 60.
    const engine::Vec2 origin = view->designToFrame(engine::Vec2(0, 0));
    const engine::Vec2 unitX = view->designToFrame(engine::Vec2(1, 0)) - origin;
    const engine::Vec2 unitY = view->designToFrame(engine::Vec2(0, 1)) - origin;
    toFrame = engine::AffineTransform{unitX.x, unitX.y, unitY.x, unitY.y, origin.x, origin.y};
    // Cut to the picture, in case the viewport reaches past the frame.
    clip = centresInside(view->viewportInFrame()).intersect(clip);
  }
  engine::Renderer::renderInto(*image, scene, toFrame, clip);
  return image;
}

bool writeScreenshot(const std::string& path) {
  engine::Image* image = captureScreen();
  if (!image) return false;
  return saveScreenshot(*image, path);
}

bool saveScreenshot(const engine::Image& picture, const std::string& path) {
  if (!picture.savePng(path, false)) {
    engine::logf(engine::LogPriority::Error, kTag, "cannot write the screenshot %s", path.c_str());
    return false;
  }
  return true;
}

}  // namespace host
