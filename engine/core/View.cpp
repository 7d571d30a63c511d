// Show-all placement of the design resolution inside the frame.
#include "engine/core/View.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"

namespace engine {

View* View::create(const std::string& title, Size frameSize) {
  return createAutoreleased<View>(title, frameSize);
}

bool View::init(const std::string& title, Size frameSize) {
  mTitle = title;
  setFrameSize(frameSize);
  return true;
}

void View::setFrameSize(Size pixels) {
  if (!std::isfinite(pixels.width) || !std::isfinite(pixels.height) || pixels.width < 0 ||
      pixels.height < 0) {
    logf(LogPriority::Error, "View", "frame size %f x %f refused", pixels.width, pixels.height);
    return;
  }
  mFrameSize = pixels;
  changed();
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
  if (!std::isfinite(width) || !std::isfinite(height) || width <= 0 || height <= 0) {
    logf(LogPriority::Error, "View", "design resolution %f x %f refused", width, height);
    return;
  }
  mDesignSize = Size(width, height);
  mPolicy = policy;
  mHasDesign = true;
  changed();
}

float View::scale() const {
  if (!mHasDesign) return 1;
  switch (mPolicy) {
    case ResolutionPolicy::ShowAll: {
      float s = std::min(mFrameSize.width / mDesignSize.width, mFrameSize.height / mDesignSize.height);
      // NOTE: an empty frame has no placement; scale 1 keeps conversions finite.
      return s > 0 ? s : 1;
    }
  }
  return 1;
}

float View::scaleX() const {
  return scale();
}
float View::scaleY() const {
  return scale();
}

Rect View::viewportInFrame() const {
  if (!mHasDesign) return Rect(Vec2(), mFrameSize);
  float s = scale();
  Size shown(mDesignSize.width * s, mDesignSize.height * s);
  return Rect((mFrameSize.width - shown.width) / 2, (mFrameSize.height - shown.height) / 2, shown.width,
              shown.height);
}

Vec2 View::frameToDesign(Vec2 framePixel) const {
  Rect vp = viewportInFrame();
  float s = scale();
  // Pixels from the viewport's bottom edge, then into points.
  float fromBottom = vp.getMaxY() - framePixel.y;
  return Vec2((framePixel.x - vp.getMinX()) / s, fromBottom / s);
}

Vec2 View::designToFrame(Vec2 designPoint) const {
  Rect vp = viewportInFrame();
  float s = scale();
  return Vec2(vp.getMinX() + designPoint.x * s, vp.getMaxY() - designPoint.y * s);
}

std::optional<Rect> View::designRectToFrame(Vec2 origin, Size size) const {
  const Size design = mHasDesign ? mDesignSize : mFrameSize;
  const double W = design.width;
  const double H = design.height;
  const double FW = mFrameSize.width;
  const double FH = mFrameSize.height;
  if (W <= 0 || H <= 0 || FW <= 0 || FH <= 0) return std::nullopt;
  // Show-all scale num / den: the frame is relatively taller (bands above and below) or not.
  const bool taller = H * FW < FH * W;
  const double num = taller ? FW : FH;
  const double den = taller ? W : H;
  // NOTE: products first and one division last: every step before it is exact for pixel and point
  // values, so an exact whole result is never rounded below itself. The bands, (F - D * scale) / 2,
  // are folded into the same fraction.
  const double top = H - size.height - origin.y;  // the rectangle's top edge, from the design's top
  const double x = (2 * origin.x * num + (FW * den - W * num)) / (2 * den);
  const double y = (2 * top * num + (FH * den - H * num)) / (2 * den);
  const double w = size.width * num / den;
  const double h = size.height * num / den;
  return Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
}

Vec2 View::getVisibleOrigin() const {
  return Vec2();
}

Size View::getVisibleSize() const {
  return mHasDesign ? mDesignSize : mFrameSize;
}

void View::changed() {
  if (mOnChange) mOnChange();
}

}  // namespace engine
