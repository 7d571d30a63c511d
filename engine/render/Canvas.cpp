// Canvas: drawing node trees into an off-screen picture and saving it atomically as a PNG file.
#include "engine/render/Canvas.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "engine/core/GameThread.h"
#include "engine/log/Log.h"
#include "engine/render/Renderer.h"
#include "engine/resources/ContentScale.h"
#include "engine/resources/Files.h"
#include "engine/resources/Image.h"

namespace engine {
namespace {

// Draws node trees into an in-memory RGBA picture and writes it out as a PNG. The sized init fixes
// the pixel scale and allocates the picture; later calls work on that one image and cope with its
// absence. Drawing adds to what is there, and draw() takes effect only while the flag set by
// begin() and cleared by end() is up; clear() and saveToFile() ignore that flag. The file is
// written during the saveToFile() call itself, and only the callback waits for the game thread.
constexpr const char* kTag = "canvas";
constexpr float kMaxSide = 16384;

// The name is appended to the writable folder's path, so separators and dot names, which could
// lead elsewhere, are refused, as is a NUL, which would cut the path short in C calls.
bool isPlainFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

bool hasPngExtension(const std::string& name) {
  if (name.size() < 4) return false;
  std::string tail = name.substr(name.size() - 4);
  // Takes unsigned char because tolower is undefined for negative values; "A.PNG" passes.
  std::transform(tail.begin(), tail.end(), tail.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return tail == ".png";
}

}  // namespace

Canvas* Canvas::create(float widthInPoints, float heightInPoints) {
  return createAutoreleased<Canvas>(widthInPoints, heightInPoints);
}

// Always fails, so a canvas can only be set up through the overload that takes a size.
bool Canvas::init() {
  log(LogPriority::Error, kTag, "a canvas needs a size");
  return false;
}

bool Canvas::init(float widthInPoints, float heightInPoints) {
  if (!Node::init()) return false;
  mPixelsPerPoint = contentScale();
  // Rounded to whole pixels: 100.3 points at scale 2 make 201 pixels, while the content size stays
  // 100.3.
  const float width = std::round(widthInPoints * mPixelsPerPoint);
  const float height = std::round(heightInPoints * mPixelsPerPoint);
  // Written as a negated "all in range" so that NaN fails too. The total needs its own test, since
  // two sides within the limit can still multiply past it; double keeps that product exact.
  if (!(width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide) ||
      double(width) * double(height) > double(Renderer::kMaxPixels)) {
    logf(LogPriority::Error, kTag, "no canvas of %g x %g points", double(widthInPoints),
         double(heightInPoints));
    return false;
  }
  mImage = Image::createWithPixels(int(width), int(height),
                                   std::vector<uint8_t>(size_t(width) * size_t(height) * 4, 0));
  if (!mImage) return false;
  setContentSize(Size(widthInPoints, heightInPoints));
  return true;
}

int Canvas::pixelWidth() const {
  return mImage ? mImage->width() : 0;
}

int Canvas::pixelHeight() const {
  return mImage ? mImage->height() : 0;
}

void Canvas::clear(Color4B color) {
  if (!mImage) return;
  std::vector<uint8_t>& pixels = mImage->pixels();
  for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
    pixels[i] = color.r;
    pixels[i + 1] = color.g;
    pixels[i + 2] = color.b;
    pixels[i + 3] = color.a;
  }
}

// A flag, not a counter: after two begin() calls a single end() closes the pass.
void Canvas::begin() {
  if (mDrawing) log(LogPriority::Warn, kTag, "begin() inside a drawing pass");
  mDrawing = true;
}

void Canvas::draw(Node* node) {
  if (!mDrawing) {
    log(LogPriority::Warn, kTag, "draw() outside begin() ... end() is ignored");
    return;
  }
  if (!node || !mImage) return;
  // Uses the scale stored by init, so a later change of the content scale does not shift or resize
  // what is drawn.
  Renderer::renderInto(*mImage, node, Renderer::pixelTransform(mImage->height(), mPixelsPerPoint),
                       PixelBox{0, 0, mImage->width(), mImage->height()});
}

void Canvas::end() {
  if (!mDrawing) log(LogPriority::Warn, kTag, "end() without begin()");
  mDrawing = false;
}

// Ends with end(), so calling it inside an open pass closes that pass and later draw() calls are
// ignored.
void Canvas::drawNode(Node* node) {
  begin();
  draw(node);
  end();
}

bool Canvas::saveToFile(const std::string& fileName, bool withAlpha, SaveDone done) {
  bool ok = false;
  std::string fullPath;
  if (!isPlainFileName(fileName)) {
    logf(LogPriority::Error, kTag, "not a plain file name: '%s'; nothing saved", fileName.c_str());
  } else {
    // Set before the remaining checks, so the callback gets a path for a wrong extension or failed
    // write, but an empty one for a refused name.
    fullPath = Files::instance().writablePath() + fileName;
    if (!hasPngExtension(fileName)) {
      logf(LogPriority::Error, kTag, "only PNG files are written, not %s", fileName.c_str());
    } else if (!mImage || !mImage->savePng(fullPath, withAlpha)) {
      logf(LogPriority::Error, kTag, "cannot write %s", fullPath.c_str());
    } else {
      ok = true;
    }
  }
  // The posted closure holds this reference, which keeps the canvas alive until the callback has
  // run, even if the caller lets go of it.
  Ref<Canvas> keep(this);
  GameThread::post([keep, done = std::move(done), ok, fullPath]() {
    if (done) done(ok, fullPath);
  });
  return ok;
}

}  // namespace engine
